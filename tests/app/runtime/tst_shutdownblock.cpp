#include "app/runtime/shutdownblock.h"

#include <QtTest>

class TestShutdownBlock : public QObject
{
    Q_OBJECT

    QStringList m_calls;

private slots:
    void init()
    {
        m_calls.clear();
        shutdownblock::setBackend({[this](const QString &reason) { m_calls << "block:" + reason; },
                                   [this] {
                                       m_calls << QStringLiteral("unblock");
                                   }});
    }

    // Overlapping holders keep the first reason until the last one is gone.
    void overlappingHoldersKeepTheFirstReason()
    {
        shutdownblock::acquire(QStringLiteral("Gravando arquivo seguro"));
        shutdownblock::acquire(QStringLiteral("Salvando conexão"));
        shutdownblock::acquire(QStringLiteral("Compactando"));
        QCOMPARE(shutdownblock::holderCount(), 3);
        QCOMPARE(shutdownblock::currentReason(), QStringLiteral("Gravando arquivo seguro"));
        shutdownblock::release();
        shutdownblock::release();
        QCOMPARE(m_calls, QStringList({"block:Gravando arquivo seguro"}));
        shutdownblock::release();
        QCOMPARE(m_calls, QStringList({"block:Gravando arquivo seguro", "unblock"}));
        QVERIFY(shutdownblock::currentReason().isEmpty());
    }

    // A release with no holder leaves the count at 0 and asks nothing of the platform.
    void releaseWithoutHolder()
    {
        shutdownblock::release();
        QCOMPARE(shutdownblock::holderCount(), 0);
        QVERIFY(m_calls.isEmpty());
        shutdownblock::acquire(QStringLiteral("Outra"));
        QCOMPARE(m_calls, QStringList({"block:Outra"}));
        shutdownblock::release();
    }
};

QTEST_GUILESS_MAIN(TestShutdownBlock)
#include "tst_shutdownblock.moc"
