#pragma once
// Timing helpers shared by the stand-alone benchmark programs (those that need their
// own QApplication and so cannot use the benchmark library's main).
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace benchutil {

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double timeMs(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// The widgets are measured off screen unless the caller chose a platform.
inline void useOffscreenByDefault() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// An article of about 200 KB: sections with anchors, hotspots, lists and tables.
inline QString bigArticle(qint32 docId, int sections) {
    QString body;
    const QString ctx = QStringLiteral("0x%1").arg(docId * 4096, 8, 16, QLatin1Char('0')).toUpper();
    for (int s = 0; s < sections; ++s) {
        body += QStringLiteral("<h2><a name=\"0x%1\"></a>Section %2</h2>")
                    .arg(docId * 4096 + s, 8, 16, QLatin1Char('0'))
                    .arg(s);
        for (int p = 0; p < 6; ++p) {
            body += QStringLiteral("<p>Le <b>volcan</b> gronde sous la plaine où les bergers "
                                   "menaient leurs troupeaux ; la <i>lave</i> descend lentement "
                                   "vers la mer, voir <a href=\"qz:lnk?doc=%1\">le lien %1</a> "
                                   "et <a href=\"ctx:%2\">le début</a>. Les géologues mesurent "
                                   "chaque jour la température des fumerolles.</p>")
                        .arg(s * 10 + p)
                        .arg(ctx);
        }
        if (s % 5 == 0)
            body += QStringLiteral("<ul><li>un</li><li>deux</li><li>trois</li></ul>"
                                   "<table border=\"1\"><tr><td>année</td><td>coulée</td></tr>"
                                   "<tr><td>1902</td><td>grande</td></tr></table>");
    }
    return body;
}

} // namespace benchutil
