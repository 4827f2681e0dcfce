// A link command as the content hands it to the reader (UTF-8, or UTF-16 code units so
// that lone surrogates and NULs come through): the reader stays within the text, splits
// it as the format says, and its conversions either give a number or raise 13 or 6.
#include "entries.h"

#include "docview/linkcommands.h"
#include "host/error.h"

#include <QString>

namespace fuzz {

namespace {

// The commands' items taken off one by one; the interpreter only ever takes the first,
// the walk stops after a few so that a text of many thousands of items stays quick.
constexpr int kItemsWalked = 64;

void convertible(const QString& value) {
    const auto tried = [&](auto convert) {
        try {
            convert(value);
        } catch (const host::Error& e) {
            check(e.number() == 6 || e.number() == 13, "linkcommand",
                  "a conversion raised another error");
        }
    };
    tried(linkcmd::toInt16);
    tried(linkcmd::toInt32);
    tried(linkcmd::toDouble);
}

} // namespace

void linkcommand(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    QString text;
    if (data[0] & 1) {
        text = QString(reinterpret_cast<const QChar*>(data + 1), qsizetype((size - 1) / 2));
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    }

    const linkcmd::Command c = linkcmd::read(text);
    const QString lowered = text.left(text.indexOf(QChar(u'\0'))).toLower();
    check(c.isCommand == (lowered.startsWith(QLatin1String("qz:")) ||
                          lowered.startsWith(QLatin1String("qz."))),
          "linkcommand", "the prefix was misread");
    check(!c.working.contains(QChar(u'\0')), "linkcommand", "a NUL past the command's end");
    check(!c.head.contains(QLatin1Char('?')), "linkcommand", "a head holding a question mark");
    if (!c.head.isEmpty())
        check(c.working == c.head + QLatin1Char('?') + c.params, "linkcommand",
              "head and parameters do not make the text");
    else
        check(c.params.isEmpty(), "linkcommand", "parameters without a head");

    QString rest = c.params;
    for (int i = 0; i < kItemsWalked && !rest.isEmpty(); ++i) {
        const qsizetype before = rest.size();
        QString name;
        const QString value = linkcmd::GetNextParam(rest, &name);
        check(rest.size() < before, "linkcommand", "an item taken left the list as long");
        check(value.size() < before && name.size() <= before, "linkcommand",
              "an item longer than its list");
        convertible(value);
    }
    const QString cleaned = linkcmd::Clean(text);
    check(text.startsWith(cleaned) && !cleaned.contains(QChar(u'\0')) &&
              !cleaned.endsWith(QLatin1Char(' ')),
          "linkcommand", "Clean left a NUL or a trailing blank");
    convertible(text);
}

} // namespace fuzz
