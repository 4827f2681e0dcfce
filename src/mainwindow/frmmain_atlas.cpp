// The atlas and almanac views: the names of the main window's handlers, handed to their
// component.
#include "mainwindow/atlasviews.h"
#include "mainwindow/frmmain.h"

// Forwards each atlas and almanac handler of the main window, unchanged, to the AtlasViews
// component in m_atlasViews, which does the work; the window keeps only the handler names, so
// other code can reach them on frmMain. No forward adds a check or state of its own, and each
// dereferences m_atlasViews, so that component must exist whenever one of them is called.
void frmMain::cmdAtlasFrames_Click(int index) {
    m_atlasViews->cmdAtlasFrames_Click(index);
}

void frmMain::cmdFichePays_Click() {
    m_atlasViews->cmdFichePays_Click();
}

void frmMain::cmdFicheEconomie_Click() {
    m_atlasViews->cmdFicheEconomie_Click();
}

void frmMain::cmdPlanisphere_Click() {
    m_atlasViews->cmdPlanisphere_Click();
}

// Both values pass through as given; any reading of the zoom's range is left to AtlasViews.
void frmMain::cmdZoom_UserChangedValue(qint32 oldValue, qint32 newValue) {
    m_atlasViews->cmdZoom_UserChangedValue(oldValue, newValue);
}

void frmMain::ephAccueil_GoDocument(const std::shared_ptr<outside::Document>& pdoc) {
    m_atlasViews->ephAccueil_GoDocument(pdoc);
}

void frmMain::ephAccueil_LinksClicked(const std::shared_ptr<outside::Document>& pdoc) {
    m_atlasViews->ephAccueil_LinksClicked(pdoc);
}

void frmMain::frmAtlas_HotspotClicked(const QString& command) {
    m_atlasViews->frmAtlas_HotspotClicked(command);
}

void frmMain::frmAtlas_OptionClicked(qint32 index) {
    m_atlasViews->frmAtlas_OptionClicked(index);
}

void frmMain::frmAtlas_TextChanged(const QString& text) {
    m_atlasViews->frmAtlas_TextChanged(text);
}

void frmMain::frmAtlas_TextValidated(const QString& text) {
    m_atlasViews->frmAtlas_TextValidated(text);
}
