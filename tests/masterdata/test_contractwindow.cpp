#include <QtTest>
class TestContractWindow : public QObject { Q_OBJECT };
QTEST_MAIN(TestContractWindow)
#include "test_contractwindow.moc"
