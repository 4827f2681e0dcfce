#pragma once
// Export of the article viewer's topics to RTF files. Every topic one exporter writes to
// one file goes into it in order, a page break between two; the file is replaced only
// by Commit, whole, so an export that fails on the way leaves the old file as it was.
#include <QString>
#include <memory>

namespace outside {

class MvPane;

class TopicExporter {
public:
    TopicExporter();
    // Files not committed are dropped: their old content stays.
    ~TopicExporter();
    TopicExporter(const TopicExporter&) = delete;
    TopicExporter& operator=(const TopicExporter&) = delete;

    // Adds the topic of the scrolling pane's viewer (its heading and text, or only the
    // pane's selection when it has one) under title (empty: no title paragraph), each
    // note it calls as a footnote. 105
    // when the file cannot be written, 103 without a pane.
    void Export(const QString& fileName, const QString& title, MvPane* scrolling);
    // Writes every file exported to and puts each in place of the old one; 105 when one
    // cannot be written (the files not yet replaced keep their old content).
    void Commit();

private:
    struct Files;
    std::unique_ptr<Files> m_files;
};

} // namespace outside
