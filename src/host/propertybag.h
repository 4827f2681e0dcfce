#pragma once
// Persisted control properties: the stored layout of the window that holds a
// control. Keys are matched without regard to case (stored in lower case); a
// default is used when the key is absent; a value equal to its default is not
// written, so a saved layout records only what was changed.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace host {

class PropertyBag {
public:
    PropertyBag() = default;

    // The value under key, or defaultValue when absent. Each read is recorded,
    // so tests can check the order in which a control asks for its properties.
    QVariant read(const QString& key, const QVariant& defaultValue = QVariant()) const;

    // Typed reads; a stored value that does not convert gives the default.
    int readInt(const QString& key, int defaultValue) const;
    qint64 readLong(const QString& key, qint64 defaultValue) const;
    quint32 readColor(const QString& key, quint32 defaultValue) const;
    bool readBool(const QString& key, bool defaultValue) const;
    double readDouble(const QString& key, double defaultValue) const;
    QString readString(const QString& key, const QString& defaultValue = QString()) const;

    // Stores value under key, or removes the key when the value equals its default.
    void write(const QString& key, const QVariant& value,
               const QVariant& defaultValue = QVariant());

    bool contains(const QString& key) const;
    void remove(const QString& key);
    void clear();
    QStringList keys() const; // lower case, sorted
    bool isEmpty() const { return m_values.isEmpty(); }
    int size() const { return static_cast<int>(m_values.size()); }

    // Keys in the order they were read since the last clearReadLog().
    const QStringList& readLog() const { return m_readLog; }
    void clearReadLog() const { m_readLog.clear(); }

    // Text form "key=value" per line, for stored layouts and test fixtures.
    QString toText() const;
    static PropertyBag fromText(const QString& text);

    bool operator==(const PropertyBag& o) const { return m_values == o.m_values; }

private:
    static QString norm(const QString& key) { return key.toLower(); }
    static bool sameValue(const QVariant& a, const QVariant& b);

    QMap<QString, QVariant> m_values;
    mutable QStringList m_readLog;
};

} // namespace host
