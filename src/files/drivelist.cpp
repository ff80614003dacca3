#include "drivelist.h"

#include "browsing.h"

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    QStringList drives = browsableVolumes();
    const QString initial = volumeOf(bareDriveFolder());
    if (!drives.contains(initial))
        drives.prepend(initial);
    addItems(drives);
    setCurrentIndex(int(drives.indexOf(initial)));
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::driveChanged);
}

QString DriveList::selectedDrive() const
{
    return currentText();
}
