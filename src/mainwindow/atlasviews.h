#pragma once
// The country map's controls (the three layer buttons, the two sheet buttons, the map's
// zoom bar), the navigator's "Retour au planisphère" and atlas panel in "Les pays", and
// the home page's almanac: what the main window does when the reader uses them.
#include <QString>
#include <QtGlobal>
#include <memory>

class QObject;
class frmMain;
struct MainState;

namespace outside {
class Document;
}

class AtlasViews {
public:
    AtlasViews(frmMain& window, MainState& state);
    ~AtlasViews();

    void cmdAtlasFrames_Click(int index);
    void cmdFichePays_Click();
    void cmdFicheEconomie_Click();
    void cmdPlanisphere_Click();
    void cmdZoom_UserChangedValue(qint32 oldValue, qint32 newValue);
    void ephAccueil_GoDocument(const std::shared_ptr<outside::Document>& pdoc);
    void ephAccueil_LinksClicked(const std::shared_ptr<outside::Document>& pdoc);
    void frmAtlas_HotspotClicked(const QString& command);
    void frmAtlas_OptionClicked(qint32 index);
    void frmAtlas_TextChanged(const QString& text);
    void frmAtlas_TextValidated(const QString& text);

private:
    frmMain& w;
    MainState& st;
    std::unique_ptr<QObject> m_receiver;
};
