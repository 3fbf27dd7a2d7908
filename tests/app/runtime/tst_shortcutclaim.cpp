#include "app/runtime/shortcutclaim.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// A window with shortcuts on F8, Shift+F8 and Ctrl+F8, a claimed panel and a free field.
class TestShortcutClaim : public QObject
{
    Q_OBJECT

    struct Window
    {
        QWidget top;
        QWidget *scope = nullptr;
        QLineEdit *inside = nullptr;
        QLineEdit *outside = nullptr;
        int f8 = 0;
        int shiftF8 = 0;
        int ctrlF8 = 0;
        QList<QKeySequence> handled;

        Window()
        {
            auto *layout = new QVBoxLayout(&top);
            scope = new QWidget(&top);
            inside = new QLineEdit(scope);
            new QVBoxLayout(scope);
            scope->layout()->addWidget(inside);
            outside = new QLineEdit(&top);
            layout->addWidget(scope);
            layout->addWidget(outside);
            shortcut(QKeySequence(Qt::Key_F8), &f8);
            shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8), &shiftF8);
            shortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), &ctrlF8);
        }

        void shortcut(const QKeySequence &keys, int *count)
        {
            auto *action = new QAction(&top);
            action->setShortcut(keys);
            QObject::connect(action, &QAction::triggered, &top, [count] { ++*count; });
            top.addAction(action);
        }

        bool show()
        {
            top.show();
            QApplication::setActiveWindow(&top);
            return QTest::qWaitForWindowActive(&top);
        }
    };

private slots:
    void claimedKeysReachTheView()
    {
        Window w;
        shortcutclaim::claim(w.scope,
                             {QKeySequence(Qt::Key_F8), QKeySequence(Qt::SHIFT | Qt::Key_F8)},
                             [&w](const QKeySequence &keys) { w.handled.append(keys); });
        QVERIFY(w.show());

        w.inside->setFocus();
        QTest::keyClick(w.inside, Qt::Key_F8);
        QTest::keyClick(w.inside, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(
            w.handled,
            QList<QKeySequence>({QKeySequence(Qt::Key_F8), QKeySequence(Qt::SHIFT | Qt::Key_F8)}));
        QCOMPARE(w.f8, 0);
        QCOMPARE(w.shiftF8, 0);

        // Ctrl+F8 is not claimed: the window's shortcut still fires inside the scope.
        QTest::keyClick(w.inside, Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(w.ctrlF8, 1);
        QCOMPARE(w.handled.size(), 2);

        w.outside->setFocus();
        QTest::keyClick(w.outside, Qt::Key_F8);
        QCOMPARE(w.f8, 1);
        QCOMPARE(w.handled.size(), 2);
    }

    void keypadDigitMatchesAndModifierAloneDoesNot()
    {
        Window w;
        shortcutclaim::claim(w.scope,
                             {QKeySequence(Qt::Key_5), QKeySequence(Qt::Key_Shift)},
                             [&w](const QKeySequence &keys) { w.handled.append(keys); });
        QVERIFY(w.show());
        w.inside->setFocus();
        QTest::keyClick(w.inside, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(w.handled, QList<QKeySequence>({QKeySequence(Qt::Key_5)}));
        QVERIFY(w.inside->text().isEmpty());
        QTest::keyClick(w.inside, Qt::Key_Shift);
        QCOMPARE(w.handled.size(), 1);
    }

    void emptyClaimsAndEmptyHandler()
    {
        Window w;
        shortcutclaim::claim(w.scope, {}, [&w](const QKeySequence &k) { w.handled.append(k); });
        shortcutclaim::claim(nullptr, {QKeySequence(Qt::Key_F8)}, {});
        QVERIFY(w.show());
        w.inside->setFocus();
        QTest::keyClick(w.inside, Qt::Key_F8);
        QCOMPARE(w.f8, 1);

        shortcutclaim::claim(w.scope, {QKeySequence(Qt::Key_F8)}, {});
        QTest::keyClick(w.inside, Qt::Key_F8);
        QCOMPARE(w.f8, 1);
        QVERIFY(w.handled.isEmpty());
    }

    void claimEndsWithItsScope()
    {
        Window w;
        auto *scope = new QWidget(&w.top);
        auto *field = new QLineEdit(scope);
        w.top.layout()->addWidget(scope);
        int calls = 0;
        shortcutclaim::claim(
            scope, {QKeySequence(Qt::Key_F8)}, [&calls](const QKeySequence &) { ++calls; });
        QVERIFY(w.show());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F8);
        QCOMPARE(calls, 1);
        delete scope;
        w.outside->setFocus();
        QTest::keyClick(w.outside, Qt::Key_F8);
        QCOMPARE(w.f8, 1);
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(TestShortcutClaim)
#include "tst_shortcutclaim.moc"
