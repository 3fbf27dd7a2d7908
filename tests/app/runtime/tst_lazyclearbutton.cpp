#include "app/runtime/lazyclearbutton.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// The clear button of a field built hidden appears when the field is first shown.
class TestLazyClearButton : public QObject
{
    Q_OBJECT

private slots:
    void clearButtonComesWithTheField()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *shown = new QLineEdit(&window);
        auto *hidden = new QLineEdit(&window);
        layout->addWidget(shown);
        layout->addWidget(hidden);
        hidden->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        lazyclearbutton::enable(shown);
        QVERIFY(shown->isClearButtonEnabled());

        lazyclearbutton::enable(hidden);
        QVERIFY(!hidden->isClearButtonEnabled());
        hidden->show();
        QVERIFY(hidden->isClearButtonEnabled());
        // Hiding and showing again keeps it, and the watcher is gone.
        hidden->hide();
        hidden->show();
        QVERIFY(hidden->isClearButtonEnabled());
        QTRY_VERIFY(hidden->children().size() == shown->children().size());

        lazyclearbutton::enable(nullptr);
    }
};

QTEST_MAIN(TestLazyClearButton)
#include "tst_lazyclearbutton.moc"
