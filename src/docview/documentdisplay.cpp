#include "docview/documentdisplay.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "controls/tlmzoom.h"
#include "core/dataerror.h"
#include "core/docaddress.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "core/ui/errorhandler.h"
#include "core/ui/sideplace.h"
#include "docview/articlecommands.h"
#include "docview/articleextras.h"
#include "docview/flashsync.h"
#include "docview/frmsecond.h"
#include "docview/mediaarea.h"
#include "docview/sidewindows.h"
#include "docview/typelooks.h"
#include "host/colors.h"
#include "host/error.h"
#include "host/services.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmpiclist.h"
#include "outside/chrono/chronoview.h"
#include "outside/graph/graphview.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/textengine/medview.h"
#include "panels/tlmatlas.h"
#include "panels/tlmephemeride.h"
#include "search/frmsearchin.h"
#include "search/pageparams.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <cmath>
#include <limits>
#include <optional>

namespace {

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

using DocPtr = std::shared_ptr<outside::Document>;
using MediaPtr = std::shared_ptr<outside::MediaItem>;

// The library's "media file on a disc that is not at hand".
const qint32 kErrOtherDisc = host::makeErrorNumber(outside::code::OtherDisc);

namespace mediarole = outside::mediarole;

bool isTextPage(qint32 t) {
    return t == doctype::kTextPage || doctype::isLinkedTextPage(t);
}

// Types whose Context is a place in their text; the others open at part 0.
bool opensAtContext(qint32 t) {
    return isTextPage(t) || doctype::isArticle(t);
}

// The movie variable as the history keeps it: a whole number, halves going to the even
// neighbour as every number conversion of the reader does; nothing for an empty,
// non-numeric or out-of-range value.
std::optional<qint32> movieState(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double n = std::nearbyint(v);
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(n);
}

} // namespace

// The values of one display. Library objects are held here as shared pointers, so that
// whatever runs inside a nested call (pending events, a disc request) cannot take them
// away.
struct DocumentDisplay::Request {
    DocPtr doc;       // the current request, replaced by the redirections
    qint32 type = -1; // its Type
    DocPtr recorded;  // what the history records
    bool shownAsText = false;
    bool sourcesAsked = false;
    bool committed = false;
    bool hasLinks = false; // the shown document's, read once for the link buttons
    qint16 anchor = 0;     // the context of the text jump, -1 reached without a position
    Arrival arrival = Arrival::Plain;
    MediaPtr mainItem;
    MediaPtr secondItem;
    QString textContext;

    void setDoc(DocPtr d) {
        doc = std::move(d);
        type = doc->Type();
    }
    qint32 id() const { return doc ? doc->ID() : 0; }
};

DocumentDisplay::DocumentDisplay(const Controls& controls, MainState& state, const Parts& siblings,
                                 MainWindowPort& window)
    : c(controls), st(state), parts(siblings), win(window) {
    // Credit lines come from the content: characters, never markup.
    c.lblCopyright->setTextFormat(Qt::PlainText);
}

DocumentDisplay::~DocumentDisplay() = default;

bool DocumentDisplay::act(Request& r, const std::function<void()>& action) {
    DataStepRules rules;
    rules.anyFailure = true;
    rules.quiet = true;
    // The previous document stays on screen, without a word.
    rules.stopsSilently = [&](const host::Error& e) {
        return e.number() == kErrOtherDisc && !r.committed;
    };
    // The disc request runs a modal loop, in which the window may have been closed.
    rules.stillThere = [alive = QPointer<QWidget>(&c.window)] { return !alive.isNull(); };
    return RunDataStep(c.mvArticle, r.id(), action, rules);
}

void DocumentDisplay::show(const std::shared_ptr<outside::Document>& doc, Arrival arrival) {
    if (!doc)
        return;
    Request r;
    r.doc = doc; // held by the call: the caller's reference may change meanwhile
    r.arrival = arrival;
    if (!act(r, [&] { r.type = r.doc->Type(); }))
        return;
    if (!dispatch(r) || !chooseMediaAndText(r))
        return;
    // The commit: from here the window describes the new document.
    r.committed = true;
    // However the display ends, the side windows left open make room for the new page.
    const auto followed = qScopeGuard([] { sideplace::followPage(); });
    st.m_Document = r.doc;
    st.m_DocAnchor = r.doc->Context();
    st.m_DocNotDisplayed = false;
    st.m_DocPlace = r.doc->Context();
    if (!updateWindow(r) || !followSecondaryWindows(r))
        return;
    finish(r);
}

// Before anything is shown: the types that are shown elsewhere or in place of another.
bool DocumentDisplay::dispatch(Request& r) {
    // Links pages: a page filled from the template and opened by the library.
    if (r.type == doctype::kLinksPage || r.type == doctype::kInternetPage) {
        QString params;
        if (!act(r, [&] {
                params = qzlinksParams(st.contentBase().DataPath(), r.doc->Title(), r.doc->ID());
            }))
            return false;
        act(r, [&] {
            outside::HtmlPage page;
            page.FillTemplate(st.contentBase().TemplateFolder() + QStringLiteral("qzlinks.htp"),
                              st.contentBase().PageFolder() + QStringLiteral("qzlinks.htm"),
                              params);
        });
        return false;
    }

    // A theme stands for its first classification node.
    if (r.type == doctype::kTheme) {
        bool hasLinks = false;
        if (!act(r, [&] { hasLinks = r.doc->HasLinks(); }))
            return false;
        if (hasLinks) {
            std::shared_ptr<outside::DocumentList> nodes;
            qint32 count = 0;
            if (!act(r,
                     [&] {
                         nodes =
                             r.doc->Links()->Filter(outside::typeBit(doctype::kClassificationNode));
                     }) ||
                !act(r, [&] { count = nodes->Count(); }))
                return false;
            if (count >= 1 && !act(r, [&] { r.setDoc(nodes->Item(0)); }))
                return false;
        }
    }

    // A classification node goes to the classification panel.
    if (r.type == doctype::kClassificationNode) {
        if (!act(r, [&] { win.setNavMode(navmode::kEncyclopedia); }))
            return false;
        // The node first, then the unfolding: unfolding hands on the list of the node the
        // panel holds, and in the encyclopedia a list opens its first document. Unfolded on
        // the old node, the panel would open a document of that node the reader never asked
        // for, and the history would keep it.
        if (!act(r, [&] { c.classif->setDocument(r.doc); }))
            return false;
        bool folded = false;
        if (!act(r, [&] { folded = c.classif->Folded(); }) ||
            (folded && !act(r, [&] { c.classif->setFolded(false); })))
            return false;
        // Without it the opened panel and the navigator's new layout wait for the next
        // display to be painted.
        c.window.repaint();
        act(r, [&] { win.setNavigator(true); });
        return false;
    }

    // The home movie's place goes with the history entry being left.
    host::ignoringErrors([&] {
        const std::optional<qint32> state =
            movieState(c.swfAMP->GetVariable(QStringLiteral("mov")));
        if (state && g_History)
            g_History->SetMovieState(*state);
    });

    r.recorded = r.doc;
    r.shownAsText = false;
    r.sourcesAsked = false;

    // A part of an article: the article at the part's place, recorded as the part.
    if (doctype::isArticlePart(r.type)) {
        qint32 value = 0;
        if (!act(r, [&] { value = r.doc->Value(0); }) ||
            !act(r, [&] { r.setDoc(r.doc->Parents()->Item(0)); }) ||
            !act(r, [&] { r.doc->SetContext(static_cast<qint16>(value & 0xFFFF)); }))
            return false;
    }

    // Sources: their article, with the sources window.
    if (r.type == doctype::kSources) {
        if (!act(r, [&] { r.setDoc(r.doc->Parents()->Item(0)); }))
            return false;
        r.recorded = r.doc;
        r.sourcesAsked = true;
    }

    // A keyword: its links become the result list; the shown document stays.
    if (r.type == doctype::kKeyword) {
        if (act(r, [&] { win.setNavMode(navmode::kEncyclopedia); }))
            act(r, [&] {
                win.SetDocList(r.doc->Links(), QStringLiteral("Mot clé: ") + r.doc->Title(),
                               domain::listorigin::kNone);
            });
        return false;
    }

    // A chronology entry: marked in the chronology, shown on the chronology page.
    if (r.type == doctype::kChronologyEntry) {
        qint32 page = 0;
        if (!act(r, [&] { page = st.contentBase().RootDocumentId(doctype::kChronologyEntry); }))
            return false;
        if (r.doc->ID() != page) {
            if (!act(r, [&] { c.qzChrono->SelectEvent(r.doc->ID()); }) ||
                !act(r, [&] { r.setDoc(st.contentBase().GetDocument(page)); }))
                return false;
            r.recorded = r.doc;
        }
    }

    // Already shown at that place: neither the window nor the history changes. A document
    // the graph made current was never shown, whatever the anchor says.
    bool shown = false;
    if (!act(r, [&] {
            const DocPtr current = st.m_Document;
            shown = current && !st.m_DocNotDisplayed && current->ID() == r.doc->ID() &&
                    r.doc->Context() == st.m_DocAnchor;
        }))
        return false;
    return !shown;
}

// What the players and the viewer show; a document with nothing to show stops here.
bool DocumentDisplay::chooseMediaAndText(Request& r) {
    bool thumbnail = false;
    bool text = false;
    if (!act(r, [&] { thumbnail = r.doc->HasMedia(mediarole::kThumbnail); }))
        return false;
    if (thumbnail) {
        if (r.type == doctype::kInteractivePiece &&
            !act(r, [&] { r.mainItem = r.doc->Media(mediarole::kInteractive); }))
            return false;
        bool has = false;
        if (!r.mainItem) {
            if (!act(r, [&] { has = r.doc->HasMedia(mediarole::kMain); }) ||
                (has && !act(r, [&] { r.mainItem = r.doc->Media(mediarole::kMain); })))
                return false;
        }
        if (!r.mainItem) {
            if (!act(r, [&] { has = r.doc->HasMedia(mediarole::kMovie); }) ||
                (has && !act(r, [&] { r.mainItem = r.doc->Media(mediarole::kMovie); })))
                return false;
        }
        if (!r.mainItem) {
            // A commented picture: its sound, its thumbnail and its text. Without a text (a
            // musical extract with no words of its own) the picture and its sound are the
            // document, the picture filling the media area.
            if (!act(r, [&] { has = r.doc->HasMedia(mediarole::kCommentary); }) ||
                (has && !act(r, [&] { text = r.doc->HasMedia(mediarole::kText); })))
                return false;
            if (has) {
                if (!act(r, [&] { r.secondItem = r.doc->Media(mediarole::kCommentary); }) ||
                    !act(r, [&] { r.mainItem = r.doc->Media(mediarole::kThumbnail); }) ||
                    (text && !act(r, [&] { r.textContext = DocContextString(r.doc->ID(), 0); })))
                    return false;
                r.shownAsText = text;
            }
        }
    } else {
        if (!act(r, [&] { text = r.doc->HasMedia(mediarole::kText); }))
            return false;
        if (text) {
            if (!act(r, [&] { r.mainItem = r.doc->Media(mediarole::kText); }) ||
                !act(r,
                     [&] {
                         r.anchor =
                             opensAtContext(r.type) ? static_cast<qint16>(r.doc->Context()) : 0;
                     }) ||
                !act(r, [&] {
                    r.textContext = DocContextString(r.doc->ID(), r.anchor == -1 ? 0 : r.anchor);
                }))
                return false;
            r.shownAsText = true;
        }
    }

    if (r.mainItem) {
        bool commentary = false;
        if (!act(r, [&] { commentary = r.doc->HasMedia(mediarole::kCommentary); }))
            return false;
        // Reading the path only asks whether the file's disc is at hand.
        if (!commentary && !act(r, [&] { (void)r.mainItem->FilePath(); }))
            return false;
        if (r.shownAsText && (!act(r, [&] { CheckDataAvailable(c.mvArticle); }) ||
                              !act(r, [&] { c.mvArticle->ShowContext(r.textContext); })))
            return false;
    }
    return r.mainItem || r.type == doctype::kGraph || r.type == doctype::kChronologyEntry;
}

// The window takes the new document: layout, title, credit line, buttons, players. Each
// phase below answers false when the display ends there; a phase that concerns one family
// of documents only acts on that family and hides what belongs to the others.
bool DocumentDisplay::updateWindow(Request& r) {
    bool thumbnail = false;
    bool text = false;
    if (!clearWindow(r) || !act(r, [&] { thumbnail = r.doc->HasMedia(mediarole::kThumbnail); }) ||
        !act(r, [&] { text = r.doc->HasMedia(mediarole::kText); }))
        return false;
    if (!(thumbnail ? showMediaCredit(r, text) : showTextZoom(r, text)))
        return false;
    return showSection(r) && updateCommonButtons(r) && updateTitle(r) &&
           (!r.shownAsText || showTextFrame(r)) && showGraph(r) && showChronology(r) &&
           startPlayers(r) && showArticleExtras(r) && followMovieAndPanes(r) &&
           updateSummaryAndSources(r) && updateLinkedButtons(r);
}

// What the last document left: credit line, graph, text frame, home panel, media strip,
// players.
bool DocumentDisplay::clearWindow(Request& r) {
    const bool article = MainWindowPort::IsArticleType(r.type);
    if (!act(r,
             [&] {
                 c.lblCopyright->hide();
                 c.lblCopyright->setText(QString());
             }) ||
        !act(r, [&] { c.qzGraph->hide(); }))
        return false;

    // The frame stays up between two texts of the same kind: no flicker.
    bool keepFrame = false;
    if (!act(r, [&] {
            keepFrame =
                r.shownAsText && article == MainWindowPort::IsArticleType(r.recorded->Type());
        }))
        return false;
    if (!keepFrame && !act(r, [&] { c.frmArticle->hide(); }))
        return false;

    return act(r, [&] { c.ephAccueil->hide(); }) && act(r, [&] { c.plMedia->hide(); }) &&
           act(r, [&] { parts.media.RemovePicture(r.mainItem); });
}

// The media: a commented picture's credit line; the legend when the text is not shown.
bool DocumentDisplay::showMediaCredit(Request& r, bool text) {
    bool credit = false;
    if (!act(r, [&] {
            qint32 mainCategory = 0;
            qint32 secondCategory = 0;
            if (r.mainItem && r.secondItem) {
                r.mainItem->Category(mainCategory);
                r.secondItem->Category(secondCategory);
            }
            credit = r.mainItem && r.secondItem && mainCategory == mediarole::kThumbnail &&
                     secondCategory == mediarole::kCommentary && text;
        }))
        return false;
    if (credit && !act(r, [&] { c.lblCopyright->setText(r.doc->CreditLine()); }))
        return false;
    return act(r, [&] { c.cmdLegende->setEnabled(!r.shownAsText && text); });
}

// The texts: the viewer's zoom; no legend.
bool DocumentDisplay::showTextZoom(Request& r, bool text) {
    if (text && !act(r, [&] { parts.commands.SetMvZoom(); }))
        return false;
    return act(r, [&] { c.cmdLegende->setEnabled(false); });
}

// The home page hides the navigator; in the countries' section the atlas follows.
bool DocumentDisplay::showSection(Request& r) {
    if (r.type == doctype::kHome && !act(r, [&] { win.setNavigator(false); }))
        return false;
    return win.NavMode() != navmode::kCountries ||
           (act(r, [&] { c.frmAtlas->setDocument(r.doc); }) &&
            act(r, [&] { c.cmdZoom->setValue(1); }));
}

// The buttons every document sets: links, media gallery, layout, timeline, section.
bool DocumentDisplay::updateCommonButtons(Request& r) {
    if (!act(r, [&] { r.hasLinks = r.doc->HasLinks(); }) ||
        !act(r, [&] { c.cmdDocLinks[0]->setEnabled(r.hasLinks); }) ||
        !act(r, [&] { c.cmdDocLinks[1]->setEnabled(r.hasLinks); }) ||
        !act(r,
             [&] {
                 c.cmdMedias->hide();
                 c.cmdMedias->setEnabled(false);
             }) ||
        !act(r, [&] { typeLooks->apply(r.type); }) || !act(r, [&] { parts.flash.SetTimeLine(); }))
        return false;

    // The section button opens document NavMode / 10: pointless while it is shown.
    return act(r,
               [&] {
                   c.cmdSection->setEnabled(static_cast<double>(win.NavMode()) / 10.0 !=
                                            static_cast<double>(r.doc->ID()));
               }) &&
           act(r, [&] { c.cmdMedias->setVisible(parts.side.mediaSelected()); });
}

// The title; a chronology filter names itself after the page's title.
bool DocumentDisplay::updateTitle(Request& r) {
    const qint32 t = r.type;
    return act(r,
               [&] {
                   DocPtr filter;
                   if (t == doctype::kChronologyEntry) {
                       const qint32 filterId = c.qzChrono->FilterID();
                       if (filterId > 0) {
                           try {
                               filter = st.contentBase().GetDocument(filterId);
                           } catch (const host::Error& e) {
                               // A filter the base does not know is no filter: the plain
                               // title.
                               if (e.number() !=
                                   host::makeErrorNumber(outside::code::UnknownDocument))
                                   throw;
                           }
                       }
                   }
                   c.lblTitle->setCaption(filter ? r.doc->Title() + QStringLiteral(" - ") +
                                                       filter->Title()
                                                 : r.doc->Title());
               }) &&
           act(r, [&] { typeLooks->ResetMediaButtons(t); });
}

// A document shown as text: the viewer in the window's colour, its hit buttons, its frame.
bool DocumentDisplay::showTextFrame(Request& r) {
    return act(r,
               [&] {
                   const host::ColorRef back =
                       host::fromQColor(c.window.palette().color(QPalette::Window));
                   c.mvArticle->setBackColorNonScrolling(back);
                   c.mvArticle->setBackColorScrolling(back);
               }) &&
           act(r,
               [&] {
                   if (isTextPage(r.type))
                       c.frmCmdnHilites->show();
                   else
                       c.frmCmdHilites->show();
               }) &&
           act(r, [&] { c.frmArticle->show(); }) && act(r, [&] { c.mvArticle->lower(); });
}

// The graph shows for its page only, which has no legend.
bool DocumentDisplay::showGraph(Request& r) {
    const bool graph = r.type == doctype::kGraph;
    return act(r, [&] { c.qzGraph->setVisible(graph); }) &&
           (!graph || (act(r, [&] { c.cmdLegende->setEnabled(false); }) &&
                       act(r, [&] { c.qzGraph->SetDocument(r.doc); })));
}

// The chronology shows for its page only, which has no legend.
bool DocumentDisplay::showChronology(Request& r) {
    const bool chronology = r.type == doctype::kChronologyEntry;
    return act(r, [&] { c.qzChrono->setVisible(chronology); }) &&
           (!chronology || act(r, [&] { c.cmdLegende->setEnabled(false); }));
}

// The players take the chosen media, then a commented picture's sound.
bool DocumentDisplay::startPlayers(Request& r) {
    return act(r, [&] { parts.media.SetPicture(r.mainItem, QString(), QString()); }) &&
           (!r.secondItem ||
            act(r, [&] { parts.media.SetPicture(r.secondItem, QString(), QString()); }));
}

// Articles, article pages and linked text pages: anchors, authors, media strip.
bool DocumentDisplay::showArticleExtras(Request& r) {
    const qint32 t = r.type;
    const bool extras = MainWindowPort::IsArticleType(t) || t == doctype::kArticlePage ||
                        doctype::isLinkedTextPage(t);
    return !extras || act(r, [&] { parts.extras.SetDocExtras(r.doc); });
}

// The movie goes to the document's place; the media strip shows beside articles, the
// home panel on the home page.
bool DocumentDisplay::followMovieAndPanes(Request& r) {
    const bool strip = MainWindowPort::IsArticleType(r.type) || r.type == doctype::kArticlePage;
    return act(r, [&] { parts.flash.SyncFlashWithDoc(); }) &&
           act(r, [&] { c.plMedia->setVisible(strip); }) &&
           act(r, [&] { c.ephAccueil->setVisible(r.doc->ID() == 0); });
}

// The summary button, and the sources button of articles and pictures with animation.
bool DocumentDisplay::updateSummaryAndSources(Request& r) {
    const qint32 t = r.type;
    bool summary = false;
    if (!act(r, [&] { summary = r.doc->HasMedia(mediarole::kSummary); }) || !act(r, [&] {
            c.cmdSom->setVisible(summary);
            c.cmdSom->setEnabled(summary);
        }))
        return false;
    // The sources button's right edge one pixel inside its right neighbour.
    if (!act(r,
             [&] {
                 const int right =
                     t == doctype::kPictureWithAnimation ? c.cmdStop->x() : c.frmCmdHilites->x();
                 c.cmdSources->move(right - c.cmdSources->width() + 1, c.cmdSources->y());
             }) ||
        !act(r, [&] {
            c.cmdPlanisphere->setEnabled(r.doc->ID() !=
                                         st.contentBase().RootDocumentId(doctype::kCountryMap));
        }))
        return false;
    const bool sourcesKind =
        MainWindowPort::IsArticleType(t) || t == doctype::kPictureWithAnimation;
    bool children = false;
    return act(r, [&] { c.cmdSources->setVisible(sourcesKind || summary); }) &&
           act(r, [&] { children = r.doc->HasChildren(); }) &&
           act(r, [&] { c.cmdSources->setEnabled(sourcesKind && children); }) &&
           act(r, [&] { c.lblCopyright->setVisible(!c.lblCopyright->text().isEmpty()); });
}

// The buttons that open linked documents: the chronology, and a country map's sheets.
bool DocumentDisplay::updateLinkedButtons(Request& r) {
    std::shared_ptr<outside::DocumentList> links;
    if (!act(r, [&] { links = r.doc->Links(); }) ||
        (links &&
         !act(r, [&] { c.cmdChronologie->setVisible(links->HasType(doctype::kChronologyEntry)); })))
        return false;
    if (r.type == doctype::kCountryMap && r.hasLinks)
        return act(r,
                   [&] {
                       c.cmdFichePays->setEnabled(links && links->HasType(doctype::kCountrySheet));
                   }) &&
               act(r, [&] {
                   c.cmdFicheEconomie->setEnabled(links && links->HasType(doctype::kEconomySheet));
               });
    return act(r, [&] {
        c.cmdFichePays->setEnabled(false);
        c.cmdFicheEconomie->setEnabled(false);
    });
}

// The open secondary windows follow the new document: a window showing what a button
// opens gets that button's Click when it is enabled, and goes away when it is not.
bool DocumentDisplay::followSecondaryWindows(Request& r) {
    auto follow = [&](const QPointer<frmSecond>& wnd, qint32 windowType, bool asked,
                      tlmSimpleButton* button, void (SideWindows::*click)()) {
        bool follows = false;
        if (!act(r, [&] {
                follows = (wnd && wnd->isVisible() && wnd->WindowType() == windowType) || asked;
            }))
            return false;
        return !follows || act(r, [&] {
            if (button->Enabled())
                (parts.side.*click)();
            else if (wnd)
                wnd->hide();
        });
    };
    if (c.m_secondWnd && (!follow(c.m_secondWnd, frmSecond::kSources, r.sourcesAsked, c.cmdSources,
                                  &SideWindows::cmdSources_Click) ||
                          !follow(c.m_secondWnd, frmSecond::kLegend, false, c.cmdLegende,
                                  &SideWindows::cmdLegende_Click)))
        return false;
    if (c.m_somWnd &&
        !follow(c.m_somWnd, frmSecond::kSummary, false, c.cmdSom, &SideWindows::cmdSom_Click))
        return false;
    // Lists that belong to one place go away when the reader leaves it: the media gallery
    // with its article (the media opened from it and the article itself keep it), the
    // events list with the chronology.
    const auto hideWhen = [&](const QPointer<frmSecond>& wnd, qint32 windowType, bool leaves) {
        return act(r, [&] {
            if (wnd && wnd->isVisible() && wnd->WindowType() == windowType && leaves)
                wnd->hide();
        });
    };
    return hideWhen(c.m_mediaWnd, frmSecond::kMedia,
                    !parts.side.mediaSelected() && r.id() != parts.side.mediasDocId()) &&
           hideWhen(c.m_secondWnd, frmSecond::kEvents, r.type != doctype::kChronologyEntry);
}

// Search hits, scroll tracking, history.
bool DocumentDisplay::finish(Request& r) {
    const qint32 t = r.type;
    bool atHits = false;
    if (r.shownAsText) {
        // On to the first hit where that is what the reader asked for: a row of the search's
        // own results, whatever part its entry names, or a road that names no part. Any other
        // road goes to the part it names. A road back goes to where the reader was, and from
        // a text that was at no part (at a search's hits) to its top: the hits held now may
        // be those of another search.
        bool hits = false;
        if (!act(r, [&] { hits = st.m_Hilites && st.m_Hilites->Count() > 0; }))
            return false;
        atHits = r.arrival != Arrival::Back &&
                 (r.anchor == -1 || (hits && r.arrival == Arrival::ResultList));
        // The reader is at no part of it: the history and the archives keep no place.
        if (atHits)
            st.m_DocPlace = -1;
        if (atHits && !act(r, [&] { parts.commands.GotoHilite(+1); }))
            return false;
        if (st.m_Hilites && (!act(r, [&] {
                bool on = true;
                win.SetHilitesButtonState(on);
            }) || !act(r, [&] { parts.extras.RepaintArticle(); })))
            return false;
    }
    if ((t == doctype::kExperiment || t == doctype::kMusicalExtract) &&
        !act(r, [&] { c.frmCmdHilites->hide(); }))
        return false;
    if (MainWindowPort::IsArticleType(t) && !act(r, [&] { parts.extras.Doc_OnScroll(); }))
        return false;
    if (c.m_searchWnd && !act(r, [&] {
            if (c.m_searchWnd->isVisible() &&
                c.m_searchWnd->WindowType() == domain::scope::kDocument && !r.shownAsText)
                c.m_searchWnd->hide();
        }))
        return false;
    if (!act(r, [&] {
            if (g_History)
                g_History->Add(r.recorded, atHits ? -1 : r.recorded->Context());
        }))
        return false;
    return act(r, [&] { updateHistoryButtons(); });
}

void DocumentDisplay::updateHistoryButtons() {
    const std::shared_ptr<outside::HistoryList> history = g_History;
    c.cmdNavHist[0]->setEnabled(history && history->CanGoBack());
    c.cmdNavHist[1]->setEnabled(history && history->CanGoForward());
    c.cmdHist->setEnabled(st.m_Document != nullptr);
}
