#include "WindowRules.h"

#include "Controls.h"
#include "Human.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace hc::ui {

namespace {

// The classes of the program's windows live in its own namespaces; Qt's dialogs do not.
bool isProgramWindow(const QObject* object)
{
    return qobject_cast<const QDialog*>(object) &&
           QLatin1String(object->metaObject()->className()).startsWith(QLatin1String("hc::"));
}

// Sees each key press on its way up from the focused control: one that reaches a program
// window unused would close it, so it ends there.
class EscapeKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !isProgramWindow(watched)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Cancel)) return false;
        key->accept();
        return true;
    }
};

}  // namespace

void installWindowRules()
{
    static QPointer<EscapeKeeper> keeper;  // one per application object
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || keeper) return;
    keeper = new EscapeKeeper(app);
    app->installEventFilter(keeper);
}

bool loadQtTranslations()
{
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    if (!loaded->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    translator = loaded;
    return true;
}

void setUpApplication()
{
    // No display name: the platform would add it to every window title. A window without a
    // title of its own (the borderless login panel) is named after the program.
    QCoreApplication::setApplicationName(kProgramTitle);
    installChineseFonts();
    loadQtTranslations();
    installWindowRules();
}

}  // namespace hc::ui
