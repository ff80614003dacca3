#include "model/pathjoin.h"

#include <QtTest>

class TestPathJoin : public QObject
{
    Q_OBJECT
private slots:
    void join_data();
    void join();
    void folderForm_data();
    void folderForm();
};

// The rows are written with "/"; each path is compared in the platform's
// own form, since folders are reported with native separators.
void TestPathJoin::join_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("root") << "/" << "filename.83B" << "/filename.83B";
    QTest::newRow("mount point") << "/media/usb" << "filename.83B" << "/media/usb/filename.83B";
    QTest::newRow("sub-folder") << "/home/ann/Sprites" << "sprite.83b"
                                << "/home/ann/Sprites/sprite.83b";
    QTest::newRow("folder with blanks") << "/home/ann/My Sprites" << "filename.asm"
                                        << "/home/ann/My Sprites/filename.asm";
    QTest::newRow("drive root") << "C:/" << "filename.asm" << "C:/filename.asm";
}

void TestPathJoin::join()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(joinPath(QDir::toNativeSeparators(folder), name), QDir::toNativeSeparators(path));
}

void TestPathJoin::folderForm_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reported");
    QTest::newRow("root keeps its separator") << "/" << "/";
    QTest::newRow("trailing separator dropped") << "/home/ann/" << "/home/ann";
    QTest::newRow("doubled separators folded") << "/home//ann" << "/home/ann";
}

void TestPathJoin::folderForm()
{
    QFETCH(QString, path);
    QFETCH(QString, reported);
    QCOMPARE(folderPathForm(path), QDir::toNativeSeparators(reported));
}

QTEST_APPLESS_MAIN(TestPathJoin)
#include "tst_pathjoin.moc"
