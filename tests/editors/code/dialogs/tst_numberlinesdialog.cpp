#include "editors/code/dialogs/numberlinesdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `act` on the dialog once it is shown by ask().
void whenShown(const std::function<void(NumberLinesDialog *)> &act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<NumberLinesDialog *>(w); d && d->isVisible()) {
                act(d);
                return;
            }
        }
        QFAIL("dialog not shown");
    });
}

void press(NumberLinesDialog *d, QDialogButtonBox::StandardButton which)
{
    d->findChild<QDialogButtonBox *>()->button(which)->click();
}

} // namespace

class TestNumberLinesDialog : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        whenShown([](NumberLinesDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("numberLinesDialog"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Numerar linhas"));
            press(d, QDialogButtonBox::Ok);
        });
        NumberLinesOptions options;
        options.start = 99;
        QVERIFY(NumberLinesDialog::ask(nullptr, &options));
        QCOMPARE(options.start, 1);
        QCOMPARE(options.step, 1);
        QCOMPARE(options.zeroFill, false);
        QCOMPARE(options.separator, QStringLiteral(". "));
    }

    void editedValuesAndLimits()
    {
        whenShown([](NumberLinesDialog *d) {
            auto *start = d->findChild<QSpinBox *>(QStringLiteral("numStart"));
            auto *step = d->findChild<QSpinBox *>(QStringLiteral("numStep"));
            auto *sep = d->findChild<QLineEdit *>(QStringLiteral("numSep"));
            start->setValue(0);
            step->setValue(0); // clamped to 1
            d->findChild<QCheckBox *>(QStringLiteral("numPad"))->setChecked(true);
            sep->clear();
            QTest::keyClicks(sep, QStringLiteral("0123456789"));
            QCOMPARE(sep->text(), QStringLiteral("01234567"));
            sep->clear();
            press(d, QDialogButtonBox::Ok);
        });
        NumberLinesOptions options;
        QVERIFY(NumberLinesDialog::ask(nullptr, &options));
        QCOMPARE(options.start, 0);
        QCOMPARE(options.step, 1);
        QCOMPARE(options.zeroFill, true);
        QCOMPARE(options.separator, QString());
    }

    void cancelLeavesOptions()
    {
        whenShown([](NumberLinesDialog *d) {
            d->findChild<QSpinBox *>(QStringLiteral("numStart"))->setValue(5);
            press(d, QDialogButtonBox::Cancel);
        });
        NumberLinesOptions options;
        options.separator = QStringLiteral("-");
        QVERIFY(!NumberLinesDialog::ask(nullptr, &options));
        QCOMPARE(options.start, 1);
        QCOMPARE(options.separator, QStringLiteral("-"));
    }
};

QTEST_MAIN(TestNumberLinesDialog)
#include "tst_numberlinesdialog.moc"
