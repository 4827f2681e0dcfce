#pragma once
// The classification panel of the navigator: the tree of themes, folded to a narrow bar
// or unfolded beside the result list.
#include <QWidget>
#include <memory>

namespace outside {
class Document;
class DocumentList;
} // namespace outside

class tlmClassif : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFoldedWidth = 13;
    static constexpr int kUnfoldedWidth = 301;

    explicit tlmClassif(QWidget* parent = nullptr);
    ~tlmClassif() override;

    // Folded to its bar; setting another value folds or unfolds the panel and raises
    // FoldingChange once, setting the same value does nothing.
    bool Folded() const { return m_folded; }
    void setFolded(bool folded);

    // Makes a type-28 document the panel's current node.
    void setDocument(const std::shared_ptr<outside::Document>& doc);

signals:
    void FoldingChange();
    void NewDocList(const std::shared_ptr<outside::DocumentList>& dl);

private:
    bool m_folded = true;
};
