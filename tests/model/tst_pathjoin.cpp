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
}

void TestPathJoin::join()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(joinPath(folder, name), path);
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
    QCOMPARE(folderPathForm(path), reported);
}

QTEST_APPLESS_MAIN(TestPathJoin)
#include "tst_pathjoin.moc"
