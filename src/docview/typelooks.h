#pragma once
// The main window's layout and colours by document type, which the window's own folder
// keeps: the document display applies a new document's type through them.
#include "core/domain.h"

#include <QtGlobal>
#include <optional>

// The play button a type's layout gives: a toggle the reader presses and releases for the
// media that pause (animated map, video, animation with a piece, interactive piece, picture
// with animation), a plain button for an animation that runs as it opens; no value for the
// types whose layout leaves the button as it is.
inline std::optional<bool> playButtonToggle(qint32 t) {
    namespace doctype = domain::doctype;
    switch (t) {
    case doctype::kAnimatedMap:
    case doctype::kVideo:
    case doctype::kAnimationWithPiece:
    case doctype::kInteractivePiece:
    case doctype::kPictureWithAnimation:
        return true;
    case doctype::kAnimation:
        return false;
    default:
        return std::nullopt;
    }
}

class TypeLooks {
public:
    // Applies the layout and colours of document type t.
    virtual void apply(qint32 t) = 0;
    // Presets the media buttons for a document of type t.
    virtual void ResetMediaButtons(qint32 t) = 0;

protected:
    TypeLooks() = default;
    ~TypeLooks() = default;
    TypeLooks(const TypeLooks&) = delete;
    TypeLooks& operator=(const TypeLooks&) = delete;
};
