#pragma once
// The main window's layout and colours by document type, which the window's own folder
// keeps: the document display applies a new document's type through them.
#include <QtGlobal>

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
