#pragma once
// The country map's controls (the three layer buttons, the two sheet buttons, the map's
// zoom bar), the navigator's "Retour au planisphère" and atlas panel in "Les pays", and
// the home page's almanac: what the main window does when the reader uses them.
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

class MainWindowPort;
class QObject;
class SideWindows;
struct MainControls;
struct MainState;

namespace outside {
class Document;
} // namespace outside

class AtlasViews {
public:
    // side shows the links the almanac's "Liens" asks for.
    AtlasViews(const MainControls& controls, MainState& state, SideWindows& side,
               MainWindowPort& window);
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
    const MainControls& c;
    MainState& st;
    SideWindows& side;
    MainWindowPort& win;
    QObject m_receiver;
};
