#pragma once

#include "data/Installation.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace hc::test {

// A program folder of its own for one test: a temporary folder holding a fresh encrypted
// database with the schema (no rows) and an installation settings file with its random
// password. While it lives, HC_PROGRAM_FOLDER points the program's paths (data/Files.h) at
// the folder; the former value comes back when it is destroyed, and the folder is removed.
//
//     hc::test::TestDatabase db;
//     QVERIFY(db.isValid());
//     QVERIFY(db.connection().execute(QStringLiteral("INSERT INTO 合同基本信息 (合同ID) VALUES (?)"),
//                                     {QStringLiteral("1")}));
//
// connection() is open on the database for the test's own set-up and checks; a window under
// test opens its own connection through the usual start-up paths, or is handed this one.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool isValid() const;  // the folder, the database and the connection are ready
    QString folder() const;
    QString path() const;  // the database file
    QString installationPath() const;
    QString password() const;
    const data::InstallationSettings& installation() const;
    db::Connection& connection();

private:
    QTemporaryDir dir_;
    bool hadFolderVariable_ = false;
    QByteArray formerFolderVariable_;
    data::InstallationSettings installation_;
    db::Connection connection_;
    bool valid_ = false;
};

}  // namespace hc::test
