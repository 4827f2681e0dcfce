#pragma once
// The movies kept in step with the shown document: the map region, layer and zoom of a
// country map, the state of a home page's movie, the frame of a sheet; the timeline strip
// of an animated map; the players' commands and the graph's reports.
#include <QObject>
#include <QString>
#include <array>
#include <memory>

class MainWindowPort;
class MediaControls;
class QObject;
class SideWindows;
class tlmSimpleButton;
class tlmTitle;
class tlmZoom;
struct MainState;

namespace outside {
class Document;
class FlashPlayer;
class GraphView;
} // namespace outside

class FlashSync {
public:
    // What it drives: the players and the graph it keeps in step, the map buttons, the title.
    struct Controls {
        outside::FlashPlayer* swfAMP;
        outside::FlashPlayer* swfTL;
        outside::GraphView* qzGraph;
        tlmZoom* cmdZoom;
        std::array<tlmSimpleButton*, 3> cmdAtlasFrames;
        tlmTitle* lblTitle;
    };

    FlashSync(const Controls& controls, MainState& state, MediaControls& mediaControls,
              SideWindows& sideWindows, MainWindowPort& window);
    ~FlashSync();

    void SyncFlashWithDoc();
    void SetTimeLine();
    void swfAMP_FSCommand(const QString& command, const QString& args);
    void swfTL_FSCommand(const QString& command, const QString& args);
    void qzGraph_DocumentChanged();
    void qzGraph_LinksRequested(const std::shared_ptr<outside::Document>& doc);

private:
    Controls c;
    MainState& st;
    MediaControls& media;
    SideWindows& side;
    MainWindowPort& win;
    // The connections' receiver, last so that it goes first and takes them with it.
    QObject m_receiver;
};
