#pragma once
// The classification panel of the navigator: the tree of themes, folded to a narrow bar
// or unfolded beside the result list.
//
// The upper list holds the chain from the top row "Thèmes généraux" (the root) down to the
// current node, each row one level below the one before; the lower list the node's children,
// or its siblings when it has none. Every row keeps its node's id under "docid". Reaching a
// node hands the host the documents of the node's holder (its first link) as NewDocList;
// unfolding hands it the current node's again, saying the reader chose nothing.
//
// The panel reads the program's content base once, when it is made: without a base or a
// root of the classification it never shows anything.
#include "host/colors.h"

#include <QRect>
#include <QWidget>
#include <memory>

class QLabel;
class tlmDragger;
class tlmSimpleButton;

namespace outside {
class Document;
class DocumentList;
class TList;
struct TListCell;
} // namespace outside

class tlmClassif : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFoldedWidth = 13;
    static constexpr int kUnfoldedWidth = 301;

    static constexpr host::ColorRef kBackColor = 0xD5B6A8;
    static constexpr host::ColorRef kDisabledBarColor = 0xEFDED6;
    static constexpr host::ColorRef kFrameColor = 0xC29484;
    // Every type but 28 (32 to 53 kept): no classification node enters the result list.
    static constexpr qint32 kListMask = static_cast<qint32>(0xEFFFFFFF);
    // A walk up the parents stops here, so a base whose parents loop cannot hang the reader.
    static constexpr int kMaxAncestorLevels = 64;
    static inline const QString kDocId = QStringLiteral("docid");
    static inline const QString kTopRowText = QStringLiteral("Thèmes généraux");

    // Numbered pictures of the panel (resources).
    enum Picture : int {
        PicTheme = 4920,     // "Thème", title of the upper list
        PicSubThemes = 4921, // "Sous-thèmes", title of the lower list below a node
        PicThemes = 4922,    // "Thèmes", title of the lower list at the root
        PicLevelUp = 4923,   // the level-up button, 29 x 17
        PicArrow = 4924,     // decoration beside the upper list, 23 x 13
        PicFoldOpen = 4925,  // the fold button while folded: unfolds
        PicFoldClose = 4926, // the fold button while unfolded: folds
    };

    explicit tlmClassif(QWidget* parent = nullptr);
    ~tlmClassif() override;

    // Folded to its bar; setting another value folds or unfolds the panel and raises
    // FoldingChange once, setting the same value does nothing.
    bool Folded() const;
    void setFolded(bool folded);

    // The current node, nullptr until one is accepted.
    std::shared_ptr<outside::Document> Document() const { return m_Document; }
    // Makes a type-28 document the panel's current node. Nothing without a root, for
    // nullptr, another type or the current node. Library errors reach the caller, the rows
    // as they were.
    void setDocument(const std::shared_ptr<outside::Document>& doc);

    // Raises NewDocList with the node's holder's documents; nothing without a node or links.
    // chosen: the reader reached the node (a row, a key, level-up, setDocument), not merely
    // unfolded the panel on it.
    void SendList(const std::shared_ptr<outside::Document>& docClassif, bool chosen);

    qint32 rootId() const { return m_RootID; }

    // The constituent controls, for the host's keys and for tests.
    outside::TList* tlArbo() const { return m_tlArbo; }
    outside::TList* tlChildren() const { return m_tlChildren; }
    tlmSimpleButton* cmdLevelUp() const { return m_cmdLevelUp; }
    tlmSimpleButton* cmdFold() const { return m_cmdFold; }
    tlmDragger* dragger() const { return m_dragger; }
    QLabel* picTitle(int i) const { return m_picTitle[i]; }
    QLabel* picArrow() const { return m_picArrow; }
    // The one-pixel frames around the upper (0) and lower (1) list.
    QRect shapeTl(int i) const { return m_shapeTl[i]; }

signals:
    void FoldingChange();
    void NewDocList(const std::shared_ptr<outside::DocumentList>& dl, bool chosen);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void initLayout();
    void placeBar();
    void runFolding();
    void fillChildren(outside::TList* list, const std::shared_ptr<outside::DocumentList>& entries);
    // Opens the node of a row: tlArbo's clicked row, tlChildren's selected row.
    void itemClick(outside::TList* list, int row, int button);
    void openRow(outside::TList* list, int row);

    std::shared_ptr<outside::Document> m_Document;
    qint32 m_RootID = 0;

    outside::TList* m_tlArbo = nullptr;
    outside::TList* m_tlChildren = nullptr;
    QRect m_shapeTl[2];
    QLabel* m_picTitle[3] = {};
    QLabel* m_picArrow = nullptr;
    tlmSimpleButton* m_cmdLevelUp = nullptr;
    tlmDragger* m_dragger = nullptr;
    tlmSimpleButton* m_cmdFold = nullptr;
};
