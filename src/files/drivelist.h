#pragma once

#include <QComboBox>

// The drive list: the mounted volumes, by their root folders. It starts on
// the volume that holds the home folder; only the user changes it.
class DriveList : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent);

    QString selectedDrive() const;

signals:
    void driveChanged();
};
