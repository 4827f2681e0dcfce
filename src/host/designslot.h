#pragma once
// A window's design table names each control once, by the member that holds it: a row's slot
// is bound to that member at compile time, so a misspelt name or an index past an array's end
// does not build. The slot makes the member's class, stores what was made in the member and
// gives the control back as the container of later rows.
#include "host/lineshape.h"

#include <QFrame>
#include <QObject>
#include <QVector>
#include <QWidget>
#include <array>
#include <type_traits>

namespace host::design {

// The class a member holds: the pointee of a single control, the element of an array.
template <class M> struct Held { using type = std::remove_pointer_t<M>; };
template <class T, std::size_t N> struct Held<std::array<T*, N>> { using type = T; };
template <class T> struct Held<QVector<T*>> { using type = T; };

// The member itself, or its place in an array (a vector grows to it).
template <auto Member, int Index, class Form> auto& slot(Form& form) {
    auto& m = form.*Member;
    using M = std::remove_reference_t<decltype(m)>;
    if constexpr (Index < 0) {
        static_assert(std::is_pointer_v<M>, "a control array's row gives its index");
        return m;
    } else if constexpr (std::is_pointer_v<M>) {
        static_assert(Index < 0, "a single control's row gives no index");
        return m;
    } else if constexpr (requires { std::tuple_size<M>::value; }) {
        static_assert(Index < int(std::tuple_size_v<M>), "index past the array's end");
        return m[Index];
    } else {
        if (m.size() <= Index)
            m.resize(Index + 1);
        return m[Index];
    }
}

// A line shape draws a line, or a rectangle when asked; a frame has no frame of its own.
template <class T> QObject* create(QWidget* parent, bool rectangle) {
    if constexpr (std::is_same_v<T, host::LineShape>) {
        return new host::LineShape(
            rectangle ? host::LineShape::Kind::Rectangle : host::LineShape::Kind::Line, parent);
    } else if constexpr (std::is_same_v<T, QFrame>) {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::NoFrame);
        return f;
    } else if constexpr (std::is_constructible_v<T, QWidget*>) {
        return new T(parent);
    } else {
        return nullptr;
    }
}

template <class Form> struct Slot {
    // Makes the member's class (nullptr for a control no member holds).
    QObject* (*create)(QWidget* parent, bool rectangle) = nullptr;
    // Stores a made control in the member; its class must be the member's.
    void (*bind)(Form& form, QObject* control) = nullptr;
    // The control once made, as a container (nullptr for shapes).
    QWidget* (*widget)(Form& form) = nullptr;
    const char* name = nullptr;
    int index = -1;
};

template <auto Member, int Index, class Form> void bind(Form& form, QObject* control) {
    using T = typename Held<std::remove_reference_t<decltype(form.*Member)>>::type;
    T* made = qobject_cast<T*>(control);
    Q_ASSERT(made);
    slot<Member, Index>(form) = made;
}

template <auto Member, int Index, class Form> QWidget* widget(Form& form) {
    using T = typename Held<std::remove_reference_t<decltype(form.*Member)>>::type;
    if constexpr (std::is_base_of_v<QWidget, T>)
        return slot<Member, Index>(form);
    else
        return nullptr;
}

template <class Form, auto Member, int Index> constexpr Slot<Form> slotOf(const char* name) {
    using T = typename Held<std::remove_reference_t<decltype(std::declval<Form&>().*Member)>>::type;
    return {&create<T>, &bind<Member, Index, Form>, &widget<Member, Index, Form>, name, Index};
}

constexpr int indexOr(int index = -1) {
    return index;
}

} // namespace host::design

// The slot of Form::member, or of its element index: TALMORA_DESIGN_SLOT(frmMain, cmdNavList, 0).
#define TALMORA_DESIGN_SLOT(Form, member, ...)                                                     \
    (host::design::slotOf<Form, &Form::member, host::design::indexOr(__VA_ARGS__)>(#member))

// A control of the design that no member holds: it is only made, and found by its name.
#define TALMORA_DESIGN_UNBOUND(Form, name)                                                         \
    (host::design::Slot<Form>{nullptr, nullptr, nullptr, #name, -1})
