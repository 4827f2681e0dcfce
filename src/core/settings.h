#pragma once
// The program's settings, kept by the content base as texts ("1"/"0" for switches),
// and the tool-tip switch of the program's controls.
#include <QString>
#include <QtGlobal>
#include <optional>

class QWidget;

// Setting names read with a default (the default is written back when absent).
inline const QString kSettingToolTips = QStringLiteral("ToolTips");
inline const QString kSettingAutoSave = QStringLiteral("AutoSave");
// The article font chosen in the options: "1" large, anything else small; no default.
inline const QString kSettingLargeFonts = QStringLiteral("LargeFonts");

// The stored value of name under root (outside::kUserRoot / kMachineRoot). An absent
// or empty value gives def, and a non-empty def is then written back, so that only
// the values read with a default are ever stored by reading; a write-back that fails
// still answers def. Without a content base: def, nothing stored.
QString ReadSetting(qint32 root, const QString& name, const QString& def = QString());

// Switches the tool tips of every control of form (host::formControls: not the inner
// parts of a composite control) that offers ShowTips (every loaded window when form is
// nullptr). Without a choice the stored "ToolTips" decides ("1"
// shows them; a failure to read it leaves them on). A control that refuses is passed
// over; the others still switch.
void ApplyToolTips(QWidget* form = nullptr, std::optional<bool> show = std::nullopt);
