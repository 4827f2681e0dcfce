#include "mainwindow/sections.h"

#include "mainwindow/frmmain.h"

SectionModes::SectionModes(frmMain& window, MainState& state) : w(window), st(state) {}

SectionModes::~SectionModes() = default;

void SectionModes::setNavMode(qint32 mode) {
    st.m_NavMode = mode;
    st.bThematic = mode != 0 && mode != 10 && mode != 80 && mode != 90 && mode != 110;
}
