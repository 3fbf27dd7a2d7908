#include "app/store/store.h"
#include "app/store/storecheck.h"
#include "support/sqlitefixture.h"

#include <QtTest>

#include <memory>

class TestStoreCheck : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;

    struct Seen
    {
        int asked = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QStringList buttons; // text and role, in order
        QString defaultButton;
    };

    // An Ask that records the box and answers without showing it.
    static storecheck::Ask answer(Seen &seen, bool goOn)
    {
        return [&seen, goOn](QMessageBox &box) {
            ++seen.asked;
            seen.icon = box.icon();
            seen.title = box.windowTitle();
            seen.text = box.text();
            for (QAbstractButton *b : box.buttons())
                seen.buttons << b->text() + "|" + QString::number(box.buttonRole(b));
            seen.buttons.sort();
            seen.defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
            return goOn;
        };
    }

    void makeDamaged()
    {
        QFile f(m_db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("not a database\n").repeated(300));
    }

    void makeNewer()
    {
        QVERIFY(sqlitefixture::exec(
            m_db,
            {"CREATE TABLE app_setting ( key TEXT PRIMARY KEY, value TEXT NOT NULL)",
             "INSERT INTO app_setting VALUES('appVersion', '0.12.3')"}));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_db = m_dir->path() + "/orvelle.db";
    }

    void healthyStoreAsksNothing()
    {
        Store store(m_db);
        Seen seen;
        QVERIFY(storecheck::confirmStore(store, answer(seen, false)));
        QCOMPARE(seen.asked, 0);
        QVERIFY(store.isOpen());
    }

    void damagedQuit()
    {
        makeDamaged();
        const QByteArray before = sqlitefixture::bytes(m_db);
        Store store(m_db);
        Seen seen;
        QVERIFY(!storecheck::confirmStore(store, answer(seen, false)));
        QCOMPARE(seen.asked, 1);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.title, QStringLiteral("Banco de configurações danificado"));
        QCOMPARE(seen.text,
                 QStringLiteral(
                     "O banco de configurações não pôde ser lido: está danificado ou não é um "
                     "banco de dados.\n\n%1\n\nO arquivo não foi alterado. Você pode sair e "
                     "restaurar uma cópia (a pasta \"backups\" ao lado dele guarda as das "
                     "atualizações) ou abrir assim mesmo, com as configurações padrão — nesse "
                     "caso nenhuma configuração ou sessão será salva.")
                     .arg(QDir::toNativeSeparators(m_db)));
        QCOMPARE(seen.buttons,
                 QStringList({"Abrir sem salvar|" + QString::number(QMessageBox::AcceptRole),
                              "Sair|" + QString::number(QMessageBox::RejectRole)}));
        QCOMPARE(seen.defaultButton, QStringLiteral("Sair"));
        QVERIFY(!QSqlDatabase::contains("orvelle:app")); // closed
        QCOMPARE(sqlitefixture::bytes(m_db), before);
    }

    void damagedOpenWithoutSaving()
    {
        makeDamaged();
        Store store(m_db);
        Seen seen;
        QVERIFY(storecheck::confirmStore(store, answer(seen, true)));
        QVERIFY(!store.isOpen());
        store.setValue("k", "v");
        QCOMPARE(store.value("k", "default").toString(), QStringLiteral("default"));
    }

    void unopenableFileAsksLikeADamagedOne()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Store: não foi possível"));
        Store store(m_dir->path() + "/missing/orvelle.db");
        Seen seen;
        QVERIFY(storecheck::confirmStore(store, answer(seen, true)));
        QCOMPARE(seen.asked, 1);
        QCOMPARE(seen.title, QStringLiteral("Banco de configurações danificado"));
    }

    void newerQuit()
    {
        makeNewer();
        const QByteArray before = sqlitefixture::bytes(m_db);
        Store store(m_db);
        Seen seen;
        QVERIFY(!storecheck::confirmStore(store, answer(seen, false)));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.title, QStringLiteral("Banco de configurações mais novo"));
        QCOMPARE(seen.text,
                 QStringLiteral(
                     "O banco de configurações foi criado por uma versão mais nova do Orvelle "
                     "(0.12.3) do que a que você está executando (0.11.0).\n\nPara evitar perda "
                     "de dados, o banco não será modificado. Você pode abrir o aplicativo em modo "
                     "somente-leitura (nenhuma configuração ou sessão será salva) ou sair e "
                     "atualizar o aplicativo."));
        QCOMPARE(seen.buttons,
                 QStringList({"Abrir em modo leitura|" + QString::number(QMessageBox::AcceptRole),
                              "Sair|" + QString::number(QMessageBox::RejectRole)}));
        QCOMPARE(seen.defaultButton, QStringLiteral("Sair"));
        QVERIFY(!store.isOpen());
        QVERIFY(!QSqlDatabase::contains("orvelle:app"));
        QCOMPARE(sqlitefixture::bytes(m_db), before);
    }

    void newerReadOnly()
    {
        makeNewer();
        Store store(m_db);
        Seen seen;
        QVERIFY(storecheck::confirmStore(store, answer(seen, true)));
        QVERIFY(store.isOpen());
        QVERIFY(store.isReadOnly());
        QCOMPARE(store.value("appVersion").toString(), QStringLiteral("0.12.3"));
    }

    // Another program holds the file: start-up asks at once instead of waiting on every write.
    void lockedByAnotherProgram_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("wait, then the lock goes") << int(storecheck::LockChoice::Wait);
        QTest::newRow("read-only") << int(storecheck::LockChoice::ReadOnly);
        QTest::newRow("quit") << int(storecheck::LockChoice::Quit);
    }
    void lockedByAnotherProgram()
    {
        QFETCH(int, choice);
        {
            Store first(m_db, "first");
            first.setValue("k", "v");
        }
        QProcess holder;
        holder.setProgram("sqlite3");
        holder.setArguments({m_db});
        holder.start();
        QVERIFY(holder.waitForStarted());
        holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));

        Store store(m_db);
        QVERIFY(store.isLocked());
        QVERIFY(store.isReadOnly());
        int asked = 0;
        QString firstText;
        int firstButtons = 0;
        const auto askLock = [&](QMessageBox &box) -> storecheck::LockChoice {
            ++asked;
            if (asked == 1) {
                firstText = box.text();
                firstButtons = int(box.buttons().size());
            }
            if (choice == int(storecheck::LockChoice::Wait) && asked == 2) {
                holder.closeWriteChannel();
                holder.waitForFinished(10000);
            }
            if (choice == int(storecheck::LockChoice::Wait) && asked == 1)
                return storecheck::LockChoice::Wait; // still held on the second ask
            return storecheck::LockChoice(choice);
        };
        Seen seen;
        const bool goOn = storecheck::confirmStore(store, answer(seen, true), nullptr, askLock);
        QVERIFY2(firstText.contains("Outro programa"), qPrintable(firstText));
        QCOMPARE(firstButtons, 3);
        if (choice == int(storecheck::LockChoice::Quit)) {
            QVERIFY(!goOn);
            QVERIFY(!store.isOpen());
        } else if (choice == int(storecheck::LockChoice::ReadOnly)) {
            QVERIFY(goOn);
            QVERIFY(store.isReadOnly());
        } else {
            QVERIFY(goOn);
            QCOMPARE(asked, 2);
            QVERIFY(!store.isLocked());
            QVERIFY(!store.isReadOnly());
            store.setValue("after", "wait");
            QCOMPARE(store.value("after").toString(), QString("wait"));
        }
        holder.kill();
        holder.waitForFinished();
    }

    // Damage in the middle of the file shows on the first write: the user is told once, the
    // file is backed up and nothing more is written to it.
    void corruptionFoundByAWrite()
    {
        {
            Store first(m_db, "first");
            for (int i = 0; i < 400; ++i)
                first.setValue(QString("key%1").arg(i), QString(200, QChar('a' + i % 26)));
            first.checkpoint();
        }
        {
            QFile f(m_db);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 6 * 4096);
            QRandomGenerator random(7);
            QByteArray noise(4 * 4096, Qt::Uninitialized);
            for (char &c : noise)
                c = char(random.generate());
            QVERIFY(f.seek(4096));
            QCOMPARE(f.write(noise), noise.size());
        }
        Store store(m_db);
        Seen seen;
        int quits = 0;
        storecheck::watchForCorruption(store, answer(seen, false), [&quits] { ++quits; });
        if (store.isDamaged())
            QSKIP("the damage showed at open already");
        for (int i = 0; i < 400 && seen.asked == 0; ++i) {
            store.setValue(QString("key%1").arg(i), "changed");
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(seen.asked, 1);
        QVERIFY(seen.text.contains("danificado"));
        QCOMPARE(quits, 1);
        QVERIFY(store.isReadOnly());
        QVERIFY(!QDir(m_dir->path() + "/backups").entryList({"orvelle-*.db"}).isEmpty());
        store.setValue("later", "x"); // read-only now: no second box
        QTest::qWait(50);
        QCOMPARE(seen.asked, 1);
        Store::setCorruptionHandler({});
    }

    void realModalBox()
    {
        // the default Ask runs the box modally; a click on "Sair" ends start-up
        makeNewer();
        Store store(m_db);
        QString title;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == QStringLiteral("Sair"))
                    b->click();
            }
        });
        QVERIFY(!storecheck::confirmStore(store));
        QCOMPARE(title, QStringLiteral("Banco de configurações mais novo"));
        QVERIFY(!store.isOpen());
    }
};

QTEST_MAIN(TestStoreCheck)
#include "tst_storecheck.moc"
