// The library assistant on the synthetic base (10,000 works for 50,000 articles). Prints
// one line per figure, "name: median unit".
//
//   bench_assistants [--base DIR]
//
// The first figure reads the criteria and works of a base opened afresh; the others run on
// a base already read, as the assistant window does after its first choice: a criterion
// switched with its list, the 25 selectability checks of one choice (with the index of
// each name), six univers drawn.
#include "benchutil.h"

#include "outside/library/library.h"
#include "outside/library/libraryassistant.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

using namespace outside;

namespace {

const int kRounds = benchutil::rounds(200);

void print(const char* name, const std::vector<double>& times) {
    std::printf("%s: %.3f ms\n", name, benchutil::median(times));
}

// The theme and tonality captions the window checks after each choice.
const QStringList& checkedNames() {
    static const QStringList names = {
        "Destin",  "Érotisme", "Errance",  "Mort",       "Rencontre", "Séparation", "Violence",
        "Amour",   "Beauté",   "Bonheur",  "Désir",      "Étrangeté", "Humour",     "Imagination",
        "Mémoire", "Ruse",     "Angoisse", "Gaieté",     "Ironie",    "Nostalgie",  "Optimisme",
        "Passion", "Rêverie",  "Révolte",  "Scepticisme"};
    return names;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dir = benchutil::syntheticBaseFolder("bench_assistants");
    if (dir.isEmpty())
        return 1;

    {
        std::vector<double> cold;
        for (int i = 0; i < benchutil::rounds(10); ++i) {
            ContentBase fresh(dir);
            const auto a = fresh.GetLibraryAssistant();
            cold.push_back(benchutil::timeMs([&] { a->CriterionIndex("Un classique"); }));
        }
        print("libassist_first_read", cold);
    }

    ContentBase base(dir);
    const auto a = base.GetLibraryAssistant();
    const qint16 classic = a->CriterionIndex("Un classique");
    const qint16 novel = a->CriterionIndex("Roman et récit");
    const qint16 meeting = a->CriterionIndex("Rencontre");
    const qint16 passion = a->CriterionIndex("Passion");
    a->SetCriterion(classic, true);
    std::printf("libassist_classics: %d\n", a->Results()->Count());

    // The page of the classics: "Un classique", then a genre, a theme, a tonality; each
    // step with the count the window shows.
    std::vector<double> classics, steps;
    for (int i = 0; i < kRounds; ++i) {
        a->Restart(1);
        classics.push_back(benchutil::timeMs([&] {
            const auto list = a->SetCriterion(classic, true);
            (void)list->Count();
        }));
        for (qint16 c : {novel, meeting, passion})
            steps.push_back(benchutil::timeMs([&] {
                const auto list = a->SetCriterion(c, true);
                (void)list->Count();
            }));
    }
    print("libassist_setcriterion_results_classics", classics);
    print("libassist_setcriterion_results_narrowing", steps);

    // The 25 checks after a genre is chosen, and after a theme narrows it further.
    std::vector<double> checks, narrowChecks;
    for (int i = 0; i < kRounds; ++i) {
        a->Restart(1);
        a->SetCriterion(classic, true);
        a->SetCriterion(novel, true);
        auto all25 = [&] {
            int n = 0;
            for (const QString& name : checkedNames())
                n += a->IsSelectable(a->CriterionIndex(name));
            return n;
        };
        checks.push_back(benchutil::timeMs([&] { all25(); }));
        a->SetCriterion(meeting, true);
        narrowChecks.push_back(benchutil::timeMs([&] { all25(); }));
    }
    print("libassist_25_isselectable_genre", checks);
    print("libassist_25_isselectable_theme", narrowChecks);

    // Literary paths: six univers of every work, then of the works of one univers.
    std::vector<double> drawAll, drawOne;
    for (int i = 0; i < kRounds; ++i) {
        a->Restart(0);
        drawAll.push_back(benchutil::timeMs([&] { a->DrawUnivers(6); }));
        a->SetCriterion(static_cast<qint16>(a->ItemID(0)), true);
        drawOne.push_back(benchutil::timeMs([&] { a->DrawUnivers(6); }));
    }
    print("libassist_drawunivers6_all", drawAll);
    print("libassist_drawunivers6_one_univers", drawOne);
    return 0;
}
