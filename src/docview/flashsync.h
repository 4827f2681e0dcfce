#pragma once
// The movies kept in step with the shown document: the map region, layer and zoom of a
// country map, the state of a home page's movie, the frame of a sheet; the timeline strip
// of an animated map; the players' commands and the graph's reports.
#include <QString>
#include <memory>

class QObject;
class frmMain;
struct MainState;

namespace outside {
class Document;
}

class FlashSync {
public:
    FlashSync(frmMain& window, MainState& state);
    ~FlashSync();

    void SyncFlashWithDoc();
    void SetTimeLine();
    void swfAMP_FSCommand(const QString& command, const QString& args);
    void swfTL_FSCommand(const QString& command, const QString& args);
    void qzGraph_DocumentChanged();
    void qzGraph_LinksRequested(const std::shared_ptr<outside::Document>& doc);

private:
    frmMain& w;
    MainState& st;
    std::unique_ptr<QObject> m_receiver;
};
