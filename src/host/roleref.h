#pragma once
// A window's hold on the part of another window it calls (its role): set when the window is
// made, empty for a window made on its own. The hold lapses when the object behind the role
// goes, so a window that outlives the main window calls nothing rather than a dead one.
#include <QObject>
#include <QPointer>
#include <concepts>

namespace host {

template <class Role> class RoleRef {
public:
    RoleRef() = default;
    // owner is a QObject that plays the role.
    template <class Owner>
    requires std::derived_from<Owner, QObject> && std::derived_from<Owner, Role>
    RoleRef(Owner& owner) : m_owner(&owner), m_role(&owner) {}

    Role* get() const { return m_owner ? m_role : nullptr; }

private:
    QPointer<QObject> m_owner;
    Role* m_role = nullptr;
};

} // namespace host
