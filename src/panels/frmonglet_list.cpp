// The link assistant's list: the rows of a tab, the theme paths fitted to the list's width
// with their full path as tool tip, the opening of a row and the adding of a tab's rows to
// the archives.
#include "panels/frmonglet.h"

#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/ui/errorhandler.h"
#include "host/error.h"
#include "host/form.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/htmlpage.h"
#include "outside/tlist/tlist.h"
#include "panels/neighbours.h"
#include "search/pageparams.h"

#include <QFontMetrics>
#include <QScopeGuard>
#include <QStringList>
#include <optional>

namespace {

namespace doctype = domain::doctype;

// A classification deeper than this is a cycle in the content.
constexpr int kMostParents = 64;

const QString kPathSeparator = QStringLiteral(" > ");

// A type-26 entry so titled stands for the links page of the shown document.
bool isLinksPageTitle(const QString& title) {
    const QString t = title.toLower();
    return t == QLatin1String("autres liens") || t == QLatin1String("en savoir plus...");
}

QString themePathAt(const std::shared_ptr<outside::Document>& doc, int parentsLeft) {
    if (!doc || !doc->IsChild())
        return QString();
    QString above;
    if (parentsLeft > 0)
        above = themePathAt(doc->Parents()->Item(0), parentsLeft - 1);
    return above.isEmpty() ? doc->Title() : above + kPathSeparator + doc->Title();
}

} // namespace

void frmOnglet::FillLinkList(const std::shared_ptr<outside::DocumentList>& list, bool themes) {
    host::Error last;
    // Passes over a failing statement; the last failure is reported at the end.
    const auto step = [&last](const std::function<void()>& f) {
        try {
            f();
            return true;
        } catch (const host::Error& e) {
            last = e;
            return false;
        }
    };
    {
        // Whatever happens, the list is painted again and the pointer comes back.
        std::optional<host::WaitCursor> hourglass;
        const auto redrawAgain = qScopeGuard([this] { tlist->setRedraw(true); });
        tlist->setRedraw(false);
        tlist->clear();
        tlist->setSortMode(0);

        qint32 n = 0;
        step([&] { n = list ? list->Count() : 0; });
        if (n >= 1) {
            hourglass.emplace();
            tlist->setAppendFlag(false);
            for (qint32 i = 0; i < n; ++i) {
                qint32 t = -1;
                if (!step([&] { t = list->ItemType(i); }))
                    continue;
                int row = -1;
                if (t == doctype::kClassificationNode) {
                    std::shared_ptr<outside::Document> doc;
                    QString path;
                    QString text;
                    bool cut = false;
                    step([&] { doc = list->Item(i); });
                    step([&] { path = ThemePath(doc); });
                    step([&] { cut = FitPath(path, text); });
                    if (!step([&] { row = tlist->addItem(QStringLiteral(" ") + text); }))
                        continue;
                    tlist->setItemData(kFullPath, row, path);
                    tlist->setItemData(kSortKey, row, path);
                    step([&] { tlist->setItemData(kDocId, row, doc ? doc->ID() : 0); });
                    tlist->setItemData(kCut, row, cut);
                } else {
                    QString title;
                    step([&] { title = list->ItemTitle(i); });
                    if (!step([&] { row = tlist->addItem(QStringLiteral(" ") + title); }))
                        continue;
                    if (t == doctype::kInternetPage && isLinksPageTitle(title))
                        tlist->setItemData(kDocId, row, QVariant::fromValue<qint16>(-1));
                }
                step([&] { tlist->setItemData(kAbsIndex, row, list->SourceIndex(i)); });
                step([&] {
                    const QPixmap picture = GetResPicture(t);
                    tlist->setItemPicture(row, 1, picture);
                    tlist->setItemPicture(row, 2, picture);
                });
            }
            step([&] { tlist->setSortMode(themes ? 2 : 0); });
        }
    }
    if (last.isSet())
        HandleDataError(last, nullptr, 0);
}

QString frmOnglet::ThemePath(const std::shared_ptr<outside::Document>& doc) {
    return themePathAt(doc, kMostParents);
}

bool frmOnglet::FitPath(const QString& path, QString& text) const {
    QStringList parts = path.split(kPathSeparator);
    if (parts.size() < 3) {
        text = path;
        return false;
    }
    const int room = tlist->width() - 20;
    bool cut = false;
    const int last = int(parts.size()) - 1;
    // Candidates of A > B > C > D > E: the whole, then A > B > C > ... > E, A > B > ... > E
    // and A > ... > E, which stays when none fits.
    for (int i = last; i >= 1; --i) {
        text = parts.join(kPathSeparator);
        if (room > textWidth(text))
            break;
        cut = true;
        parts[i - 1] = QStringLiteral("...");
        if (i < last) {
            parts[i] = parts[i + 1];
            parts.resize(i + 1);
        }
    }
    return cut;
}

int frmOnglet::textWidth(const QString& text) const {
    const QString fontKey = font().key();
    if (fontKey != m_TextWidthsFont) {
        m_TextWidths.clear();
        m_TextWidthsFont = fontKey;
    }
    const auto known = m_TextWidths.constFind(text);
    if (known != m_TextWidths.constEnd())
        return *known;
    const int width = QFontMetrics(font()).horizontalAdvance(text);
    m_TextWidths.insert(text, width);
    return width;
}

void frmOnglet::RowToolTip(int button, int shift, int x, int y) {
    Q_UNUSED(button);
    Q_UNUSED(shift);
    host::ignoringErrors([&] {
        QString tip;
        if (m_CurrentTab >= 0 && m_Tabs[m_CurrentTab].Mask == kThemesMask) {
            const int row = tlist->rowAtPoint(y, x);
            if (row >= 0 && tlist->itemData(kCut, row).toBool()) {
                tip = tlist->itemData(kFullPath, row).toString();
                tip.replace(QChar(0x0153), QLatin1String("OE"))
                    .replace(QChar(0x0152), QLatin1String("OE"));
            }
        }
        // Plain text: a "<" in a title is a character.
        host::setToolTipText(tlist, tip);
        host::setToolTipText(tlist->viewport(), tip);
    });
}

void frmOnglet::tlist_Click(int button) {
    OpenRow(button);
}

std::shared_ptr<outside::Document> frmOnglet::rowDocument(int row) const {
    if (tlist->itemDataExists(kDocId, row))
        return g_ContentBase->GetDocument(tlist->itemData(kDocId, row).toInt());
    // The rows count in the index space of the unfiltered list; m_List may be a filtered one.
    const qint32 source = tlist->itemData(kAbsIndex, row).toInt();
    const qint32 index = m_List->IndexFromSource(source);
    return m_List->Item(index);
}

void frmOnglet::OpenRow(int button) {
    if (button != 1)
        return;
    const int row = tlist->listIndex();
    if (row < 0)
        return;
    PanelRole* main = m_role.get();
    try {
        if (tlist->itemDataExists(kDocId, row)) {
            if (tlist->itemData(kDocId, row).toInt() == -1) {
                OpenLinksPage(m_Document);
                host::ignoringErrors([this] { tlist->setFocus(); });
            } else if (main) {
                // A theme leaves the focus where showing it puts it.
                main->showDocument(rowDocument(row));
            }
            return;
        }
        const auto doc = rowDocument(row);
        if (main)
            main->showDocument(doc);
        host::ignoringErrors([this] { tlist->setFocus(); });
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

void frmOnglet::OpenLinksPage(const std::shared_ptr<outside::Document>& doc) {
    try {
        if (!doc)
            host::raiseNoObject();
        outside::ContentBase& base = *g_ContentBase;
        // The page filler keeps every field of the title inert, whatever it holds.
        const QString params = qzlinksParams(base.DataPath(), doc->Title(), doc->ID());
        outside::HtmlPage page;
        page.FillTemplate(base.TemplateFolder() + QStringLiteral("qzlinks.htp"),
                          base.PageFolder() + QStringLiteral("qzlinks.htm"), params);
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

void frmOnglet::cmdPanierAdd_Click() {
    // No tab applies: there is nothing of this document to file.
    if (m_CurrentTab < 0)
        return;
    host::Error failure;
    {
        neighbours::BeginArchiveUpdate();
        const auto endUpdate = qScopeGuard([] { neighbours::EndArchiveUpdate(); });
        try {
            const qint32 folder =
                neighbours::AddArchiveFolder(m_Tabs[m_CurrentTab].FolderType, lblTitle->Caption());
            for (int r = 0; r < tlist->listCount(); ++r) {
                // The links page is no document to keep.
                if (tlist->itemDataExists(kDocId, r) && tlist->itemData(kDocId, r).toInt() == -1)
                    continue;
                const auto doc = rowDocument(r);
                if (!doc)
                    continue;
                neighbours::AddToArchives(doc, doc->Context(), folder);
            }
            neighbours::CollapseArchiveFolder(folder);
        } catch (const host::Error& e) {
            // The adding stops at the first failure, reported once the archives are painted.
            failure = e;
        }
    }
    if (failure.isSet())
        HandleDataError(failure, nullptr, 0);
}
