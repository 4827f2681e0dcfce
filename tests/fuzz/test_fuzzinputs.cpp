// The inputs kept under fuzz/<target>/, fed again to the entry of that target: the seeds
// prove the entry still runs, and every reproducer a fuzzer found stays a regression test.
#include "entries.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// A guard against hangs, not a figure: the inputs that once took minutes of processor time
// now take about a second under the sanitizers. Processor time, which a machine busy with
// other builds does not stretch as it stretches the wall clock.
constexpr qint64 kMaxMillis = 15000;

struct KeptInput {
    const fuzz::Target* target;
    QString path;
};

} // namespace

// Test names and messages show the target and the file, not addresses.
namespace fuzz {
void PrintTo(const Target* t, std::ostream* os) {
    *os << t->name;
}
} // namespace fuzz
void PrintTo(const KeptInput& in, std::ostream* os) {
    *os << QFileInfo(in.path).fileName().toStdString();
}

namespace {

QStringList filesIn(const QString& folder) {
    QStringList out;
    const QDir dir(testing_support::sourcePath(folder));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

// Runs one input through its entry; a fault aborts the test program.
void feed(const fuzz::Target& target, const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    const qint64 from = testing_support::processorNs();
    target.run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    EXPECT_LT((testing_support::processorNs() - from) / 1000000, kMaxMillis) << path.toStdString();
}

// A target's seeds: its seeds/ folder and the folders its seed-folders file names.
QStringList seedsOf(const fuzz::Target& t) {
    const QString own = QStringLiteral("fuzz/%1/").arg(t.name);
    QStringList out = filesIn(own + QStringLiteral("seeds"));
    QFile list(testing_support::sourcePath(own + QStringLiteral("seed-folders")));
    if (list.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray& line : list.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out << filesIn(QString::fromUtf8(line.trimmed()));
    return out;
}

std::vector<const fuzz::Target*> targets() {
    std::vector<const fuzz::Target*> out;
    for (const auto& t : fuzz::kTargets)
        out.push_back(&t);
    return out;
}

std::vector<KeptInput> reproducers() {
    std::vector<KeptInput> out;
    for (const auto& t : fuzz::kTargets)
        for (const QString& p : filesIn(QStringLiteral("fuzz/%1/regressions").arg(t.name)))
            out.push_back({&t, p});
    return out;
}

std::string inputName(const testing::TestParamInfo<KeptInput>& info) {
    std::string name = std::string(info.param.target->name) + "_";
    for (QChar c : QFileInfo(info.param.path).fileName())
        name += c.isLetterOrNumber() && c.unicode() < 128 ? char(c.unicode()) : '_';
    return name;
}

} // namespace

class FuzzSeeds : public testing::TestWithParam<const fuzz::Target*> {};

TEST_P(FuzzSeeds, EveryOneRunsThroughItsEntry) {
    const QStringList seeds = seedsOf(*GetParam());
    ASSERT_FALSE(seeds.isEmpty()) << GetParam()->name;
    for (const QString& path : seeds)
        feed(*GetParam(), path);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSeeds, testing::ValuesIn(targets()),
                         [](const auto& info) { return std::string(info.param->name); });

class FuzzReproducers : public testing::TestWithParam<KeptInput> {};

TEST_P(FuzzReproducers, HandledSoundlyAndQuickly) {
    feed(*GetParam().target, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Found, FuzzReproducers, testing::ValuesIn(reproducers()), inputName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzReproducers);
