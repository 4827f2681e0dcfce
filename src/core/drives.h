#pragma once
// The drives the disc dialog offers: the mounted volumes, each by its mount point
// (our drive letter), with the names that tell them apart. Tests replace the list:
//
//     FixedDrives drives({{"/media/cd", false, "", "talmora"}});
//     host::ServiceOverride<DriveProvider> use(drives);
#include <QList>
#include <QString>

struct DriveInfo {
    QString root; // mount point, without a trailing separator except for "/"
    bool network = false;
    QString shareName;  // for a network volume: the shared folder's name
    QString volumeName; // the volume's label; "" when none or unreadable
};

class DriveProvider {
public:
    virtual ~DriveProvider() = default;
    // The mounted volumes in the system's order.
    virtual QList<DriveInfo> drives();
};

// Answers a fixed list.
class FixedDrives : public DriveProvider {
public:
    explicit FixedDrives(QList<DriveInfo> list) : m_list(std::move(list)) {}
    QList<DriveInfo> drives() override { return m_list; }

private:
    QList<DriveInfo> m_list;
};

DriveProvider& driveProvider();
// Installs a provider (nullptr: the system's); returns the one it replaces. Also what
// host::ServiceOverride<DriveProvider> calls.
DriveProvider* installService(DriveProvider* provider);
