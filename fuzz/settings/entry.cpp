// A settings file (INI, as QSettings writes it) read by the reader's settings reader: no
// value over the size of a setting, and every value of the root section, written again as
// the reader writes its own keys, reads back the same.
#include "entries.h"

#include "outside/library/settingsfile.h"

#include <QBuffer>

namespace fuzz {

void settings(const uint8_t* data, size_t size) {
    QBuffer in;
    in.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    check(in.open(QIODevice::ReadOnly), "settings", "buffer");
    const QHash<QString, QString> values = outside::readSettingsText(in);
    QByteArray again = "[General]\n";
    QStringList written;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        check(it.value().size() <= outside::kMaxSettingBytes, "settings", "an over-long value");
        if (it.key().contains(QLatin1Char('/')) || it.key().trimmed() != it.key())
            continue; // in a section of another program, or a name ours never has
        again += outside::settingLine(it.key(), it.value()) + '\n';
        written << it.key();
    }
    QBuffer back;
    back.setData(again);
    check(back.open(QIODevice::ReadOnly), "settings", "buffer");
    const QHash<QString, QString> reread = outside::readSettingsText(back);
    for (const QString& key : written)
        check(reread.value(key) == values.value(key), "settings",
              "a value written as the reader writes it read back otherwise");
}

} // namespace fuzz
