#include "app/files/ziparchive.h"
#include "app/files/zipmemberdevice.h"

#include <QtTest>

#include <zip.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QStringList names(const ZipArchive &zip)
{
    QStringList out;
    for (const ArchiveEntry &e : zip.entries())
        out.append(e.name);
    out.sort();
    return out;
}

} // namespace

class TestZipArchive : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // An archive with a small text member, a stored-size member and an empty one.
    QString makeArchive(const QString &name)
    {
        ZipArchive zip;
        if (!zip.open(path(name)))
            return QString();
        zip.putMember("a.txt", "alpha");
        zip.putMember("dir/ção.txt", QByteArray(4000, 'x'));
        zip.putMember("empty", QByteArray());
        return zip.save() ? path(name) : QString();
    }

private slots:
    void createReadAndList()
    {
        const QString file = path("new.zip");
        ZipArchive zip;
        QVERIFY(zip.canWrite());
        QVERIFY2(zip.open(file), qPrintable(zip.errorString()));
        QVERIFY(zip.isOpen());
        QVERIFY(zip.entries().isEmpty());
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(zip.save()); // nothing pending
        zip.putMember("a.txt", "alpha");
        zip.putMember("dir/ção.txt", "beta");
        zip.putMember("folder/", QByteArray());
        zip.putMember("empty", QByteArray());
        QVERIFY(zip.hasPendingChanges());
        QVERIFY2(zip.save(), qPrintable(zip.errorString()));
        QVERIFY(!zip.hasPendingChanges());
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(zip.path(), file);
        QCOMPARE(names(zip), (QStringList{"a.txt", "dir/ção.txt", "empty", "folder/"}));

        ZipArchive reader;
        QVERIFY(reader.openReadOnly(file));
        QCOMPARE(reader.read("dir/ção.txt"), QByteArray("beta"));
        const QByteArray empty = reader.read("empty");
        QVERIFY(!empty.isNull());
        QVERIFY(empty.isEmpty());
        QVERIFY(reader.canRead("empty"));
        for (const ArchiveEntry &e : reader.entries()) {
            QCOMPARE(e.isDir, e.name == "folder/");
            QVERIFY(e.modified > 0);
            QVERIFY(!e.encrypted);
        }
        QCOMPARE(reader.readPrefix("a.txt", 3), QByteArray("alp"));

        QVERIFY(reader.read("missing").isNull());
        QCOMPARE(reader.errorString(), QString("membro não encontrado: missing"));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(reader.readTo("a.txt", &buffer, 100));
        QCOMPARE(buffer.data(), QByteArray("alpha"));

        auto device = reader.openMember("dir/ção.txt");
        QVERIFY(device);
        QVERIFY(device->isSequential());
        QCOMPARE(device->readAll(), QByteArray("beta"));
        QVERIFY(device->atEnd());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ReadOnly device"));
        QCOMPARE(device->write("x"), qint64(-1));

        ZipArchive closed;
        QVERIFY(closed.read("a.txt").isNull());
        QVERIFY(closed.errorString().isEmpty());
    }

    void openFailures()
    {
        ZipArchive zip;
        const QString missing = path("missing.zip");
        QVERIFY(!zip.openReadOnly(missing));
        QCOMPARE(zip.errorString(), "arquivo não encontrado: " + missing);
        QVERIFY(!zip.isOpen());

        const QString file = makeArchive("many.zip");
        QVERIFY(!file.isEmpty());
        zip.setMaxEntries(2);
        QVERIFY(!zip.open(file));
        QCOMPARE(zip.errorString(), QString("o arquivo tem membros demais (mais de 2)"));
        zip.setMaxEntries(3);
        QVERIFY(zip.open(file));
    }

    void limits()
    {
        const QString file = path("bomb.zip");
        {
            ZipArchive zip;
            QVERIFY(zip.open(file));
            zip.putMember("big.bin", QByteArray(2 * 1048576, '\0'));
            zip.putMember("mib.bin", QByteArray(1048576, '\0'));
            zip.putMember("small.txt", QByteArray(101, 'z'));
            QVERIFY(zip.save());
        }
        ZipArchive zip;
        QVERIFY(zip.openReadOnly(file));
        const QString refused = "membro grande demais (2 MB): big.bin";
        QVERIFY(zip.read("big.bin").isNull());
        QCOMPARE(zip.errorString(), refused);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QVERIFY(!zip.readTo("big.bin", &sink, 1LL << 40));
        QCOMPARE(zip.errorString(), refused);
        QVERIFY(!zip.openMember("big.bin"));
        QCOMPARE(zip.errorString(), refused);
        QCOMPARE(zip.readPrefix("big.bin", 10), QByteArray(10, '\0'));

        QCOMPARE(zip.read("mib.bin").size(), 1048576);

        QVERIFY(!zip.readTo("small.txt", &sink, 100));
        QCOMPARE(zip.errorString(), QString("membro grande demais (0 MB): small.txt"));
        QVERIFY(zip.readTo("small.txt", &sink, 101));

        zip.setMaxRatio(0);
        QCOMPARE(zip.read("big.bin").size(), 2 * 1048576);
        auto device = zip.openMember("big.bin");
        QVERIFY(device);
        QCOMPARE(device->readAll().size(), 2 * 1048576);
    }

    void queueRules()
    {
        const QString file = makeArchive("queue.zip");
        QVERIFY(!file.isEmpty());
        const QString source = path("source.txt");
        QVERIFY(writeBytes(source, "from file"));

        ZipArchive zip;
        QVERIFY(zip.open(file));
        zip.putMember("a.txt", "first");
        zip.putMember("a.txt", "second");
        zip.putMemberFile("b.txt", source);
        zip.putMember("b.txt", "bytes win");
        zip.putMember("c.txt", "bytes lose");
        zip.putMemberFile("c.txt", source);
        QVERIFY2(zip.save(), qPrintable(zip.errorString()));
        QCOMPARE(zip.read("a.txt"), QByteArray("second"));
        QCOMPARE(zip.read("b.txt"), QByteArray("bytes win"));
        QCOMPARE(zip.read("c.txt"), QByteArray("from file"));
        QCOMPARE(zip.read("dir/ção.txt"), QByteArray(4000, 'x'));
        QCOMPARE(zip.entries().size(), 5);
    }

    void progressAndCancel()
    {
        const QString file = makeArchive("cancel.zip");
        QVERIFY(!file.isEmpty());
        const QByteArray before = fileBytes(file);

        ZipArchive zip;
        QVERIFY(zip.open(file));
        zip.putMember("new.txt", "queued");
        zip.setCancelCallback([] { return true; });
        QVERIFY(!zip.save());
        QVERIFY(!zip.errorString().isEmpty());
        QCOMPARE(fileBytes(file), before);
        QVERIFY(zip.isOpen());
        QCOMPARE(zip.entries().size(), 3);

        // The queued member survives the failed save and the next save writes it.
        QVERIFY(zip.hasPendingChanges());
        zip.setCancelCallback({});
        QList<double> steps;
        zip.setProgressCallback([&](double f) { steps.append(f); });
        QVERIFY2(zip.save(), qPrintable(zip.errorString()));
        QCOMPARE(zip.read("new.txt"), QByteArray("queued"));
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.last(), 1.0);
        for (double f : steps)
            QVERIFY(f >= 0.0 && f <= 1.0);
        QVERIFY(QDir(m_dir.path())
                    .entryList(QDir::Hidden | QDir::Files)
                    .filter(".cancel.zip")
                    .isEmpty());
    }

    void failedSaveKeepsQueueAndFile()
    {
        const QString file = makeArchive("keep.zip");
        QVERIFY(!file.isEmpty());
        const QByteArray before = fileBytes(file);

        ZipArchive zip;
        QVERIFY(zip.open(file));
        zip.putMember("ok.txt", "kept");
        zip.putMemberFile("gone.txt", path("no-such-file"));
        QVERIFY(!zip.save());
        QVERIFY(!zip.errorString().isEmpty());
        QCOMPARE(fileBytes(file), before);
        QVERIFY(zip.hasPendingChanges());

        // A second save must not claim success while writing nothing.
        QVERIFY(!zip.save());
        QCOMPARE(fileBytes(file), before);
        QVERIFY(QDir(m_dir.path()).entryList({".keep.zip*"}, QDir::Hidden | QDir::Files).isEmpty());

        const QString source = path("now-here.txt");
        QVERIFY(writeBytes(source, "late"));
        zip.putMemberFile("gone.txt", source);
        QVERIFY2(zip.save(), qPrintable(zip.errorString()));
        QCOMPARE(zip.read("ok.txt"), QByteArray("kept"));
        QCOMPARE(zip.read("gone.txt"), QByteArray("late"));
        QCOMPARE(zip.read("a.txt"), QByteArray("alpha"));

        ZipArchive closed;
        closed.putMember("x", "y");
        QVERIFY(!closed.save());
        QVERIFY(!closed.errorString().isEmpty());
        QVERIFY(closed.hasPendingChanges());
    }

    void saveKeepsModeAndLinks()
    {
        const QString real = makeArchive("real.zip");
        QVERIFY(!real.isEmpty());
        QVERIFY(
            QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString link = path("link.zip");
        QVERIFY(QFile::link(real, link));

        ZipArchive zip;
        QVERIFY(zip.open(link));
        zip.putMember("via-link.txt", "1");
        QVERIFY2(zip.save(), qPrintable(zip.errorString()));
        QVERIFY(QFileInfo(link).isSymLink());
        const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                       | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                       | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(real).permissions() & all,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        ZipArchive check;
        QVERIFY(check.openReadOnly(real));
        QCOMPARE(check.read("via-link.txt"), QByteArray("1"));
    }

    void passwords()
    {
        if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
            QSKIP("libzip was built without AES encryption");
        const QString file = path("secret.zip");
        {
            int code = 0;
            zip_t *za = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE, &code);
            QVERIFY(za);
            static const char text[] = "hidden";
            zip_source_t *src = zip_source_buffer(za, text, 6, 0);
            const zip_int64_t idx = zip_file_add(za, "s.txt", src, 0);
            QVERIFY(idx >= 0);
            QCOMPARE(zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_AES_256, "pw"), 0);
            zip_source_t *plain = zip_source_buffer(za, "open", 4, 0);
            QVERIFY(zip_file_add(za, "p.txt", plain, 0) >= 0);
            QCOMPARE(zip_close(za), 0);
        }
        ZipArchive zip;
        zip.setPassword("pw");
        QVERIFY(zip.hasPassword());
        QVERIFY(zip.open(file));
        QVERIFY(zip.anyEncrypted());
        QVERIFY(zip.isEncrypted("s.txt"));
        QVERIFY(!zip.isEncrypted("p.txt"));
        QVERIFY(!zip.isEncrypted("nope"));
        // set before open: not in force until set again
        QVERIFY(!zip.canRead("s.txt"));
        QVERIFY(zip.read("s.txt").isNull());
        zip.setPassword("wrong");
        QVERIFY(!zip.canRead("s.txt"));
        zip.setPassword("pw");
        QVERIFY(zip.canRead("s.txt"));
        QCOMPARE(zip.read("s.txt"), QByteArray("hidden"));

        zip.putMember("more.txt", "x");
        QVERIFY2(zip.save(), qPrintable(zip.errorString()));
        QCOMPARE(zip.read("s.txt"), QByteArray("hidden"));
        QVERIFY(zip.isEncrypted("s.txt"));
        zip.setPassword(QString());
        QVERIFY(!zip.hasPassword());
        QVERIFY(!zip.canRead("s.txt"));
    }

    void extract()
    {
        const QString file = makeArchive("extract.zip");
        QVERIFY(!file.isEmpty());
        ZipArchive zip;
        QVERIFY(zip.openReadOnly(file));
        const QString out = path("out.txt");
        QVERIFY(zip.extractTo("a.txt", out, 1000));
        QCOMPARE(fileBytes(out), QByteArray("alpha"));

        // A refused extraction leaves the existing file alone.
        QVERIFY(!zip.extractTo("dir/ção.txt", out, 10));
        QCOMPARE(zip.errorString(), QString("membro grande demais (0 MB): dir/ção.txt"));
        QCOMPARE(fileBytes(out), QByteArray("alpha"));

        QVERIFY(!zip.extractTo("nope", out, 10));
        QCOMPARE(zip.errorString(), QString("membro não encontrado: nope"));
        const QString folder = path("a-folder");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(!zip.extractTo("a.txt", folder, 10));
        QCOMPARE(zip.errorString(), "falha ao gravar em " + folder);
    }

    void badArchives_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("first half") << 2;
        QTest::newRow("last byte missing") << -1;
        QTest::newRow("central directory cut") << -30;
    }

    void badArchives()
    {
        QFETCH(int, cut);
        const QString good = makeArchive(QStringLiteral("good%1.zip").arg(cut));
        QVERIFY(!good.isEmpty());
        const QByteArray bytes = fileBytes(good);
        const QByteArray broken
            = cut > 0 ? bytes.left(bytes.size() / cut) : bytes.left(bytes.size() + cut);
        const QString file = path(QStringLiteral("broken%1.zip").arg(cut));
        QVERIFY(writeBytes(file, broken));

        ZipArchive zip;
        QVERIFY(!zip.openReadOnly(file));
        QVERIFY(!zip.errorString().isEmpty());
        QVERIFY(!zip.open(file));
        QVERIFY(!zip.errorString().isEmpty());
        QVERIFY(zip.read("a.txt").isNull());
        // opening with create never treats a damaged file as a new archive
        zip.putMember("x", "y");
        QVERIFY(!zip.save());
        QCOMPARE(fileBytes(file), broken);
    }

    void garbageAndCorruptMembers()
    {
        const QString garbage = path("garbage.zip");
        QVERIFY(writeBytes(garbage, QByteArray("PK\x03\x04 this is not really a zip file", 38)));
        ZipArchive zip;
        QVERIFY(!zip.open(garbage));
        QVERIFY(!zip.errorString().isEmpty());

        const QString file = path("corrupt.zip");
        {
            ZipArchive w;
            QVERIFY(w.open(file));
            QByteArray text;
            for (int i = 0; i < 5000; ++i)
                text += QByteArray::number(i * 7919) + ' ';
            w.putMember("data.txt", text);
            QVERIFY(w.save());
        }
        QByteArray bytes = fileBytes(file);
        // damage the compressed data just after the local header and name
        for (int i = 40; i < 200; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        QVERIFY(writeBytes(file, bytes));

        QVERIFY(zip.openReadOnly(file));
        QVERIFY(zip.read("data.txt").isNull());
        QCOMPARE(zip.errorString(), QString("falha ao ler membro: data.txt"));
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QVERIFY(!zip.readTo("data.txt", &sink, 1 << 20));
        QVERIFY(!zip.errorString().isEmpty());

        const QString out = path("corrupt-out.txt");
        QVERIFY(writeBytes(out, "old"));
        QVERIFY(!zip.extractTo("data.txt", out, 1 << 20));
        QCOMPARE(fileBytes(out), QByteArray("old"));

        auto device = zip.openMember("data.txt");
        if (device) {
            device->readAll();
            QCOMPARE(device->read(10), QByteArray());
            QCOMPARE(device->errorString(), QString("falha ao ler membro: data.txt"));
        }
    }

    void deviceOutlivesHandle()
    {
        const QString file = makeArchive("device.zip");
        QVERIFY(!file.isEmpty());
        std::unique_ptr<ZipMemberDevice> device;
        {
            ZipArchive zip;
            QVERIFY(zip.openReadOnly(file));
            device = zip.openMember("dir/ção.txt");
            QVERIFY(device);
            QCOMPARE(device->read(10), QByteArray(10, 'x'));
        }
        // whatever was buffered may still come out; then reads fail instead of crashing
        device->readAll();
        char c;
        QCOMPARE(device->read(&c, 1), qint64(-1));
        QVERIFY(!device->errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
