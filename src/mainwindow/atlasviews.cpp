#include "mainwindow/atlasviews.h"

#include "mainwindow/frmmain.h"
#include "mainwindow/mainstate.h"

#include <QObject>

AtlasViews::AtlasViews(frmMain& window, MainState& state)
    : w(window), st(state), m_receiver(std::make_unique<QObject>()) {}

AtlasViews::~AtlasViews() = default;

void AtlasViews::cmdAtlasFrames_Click(int) {}
void AtlasViews::cmdFichePays_Click() {}
void AtlasViews::cmdFicheEconomie_Click() {}
void AtlasViews::cmdPlanisphere_Click() {}
void AtlasViews::cmdZoom_UserChangedValue(qint32, qint32) {}
void AtlasViews::ephAccueil_GoDocument(const std::shared_ptr<outside::Document>&) {}
void AtlasViews::ephAccueil_LinksClicked(const std::shared_ptr<outside::Document>&) {}
void AtlasViews::frmAtlas_HotspotClicked(const QString&) {}
void AtlasViews::frmAtlas_OptionClicked(qint32) {}
void AtlasViews::frmAtlas_TextChanged(const QString&) {}
void AtlasViews::frmAtlas_TextValidated(const QString&) {}
