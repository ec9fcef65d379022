#pragma once
// The statistics sheet's "Object Count" page (dialog 161): how many pages,
// links, images, gateways and internet services the map holds, and how its
// media divide into applications, audio, text, video and unrecognized
// files.
#include <wx/string.h>

#include "sheets/site_options.h"

class wxStaticText;

class CSiteStats : public CSiteOptions {
 public:
  enum ControlId {
    kPages = 1033,
    kLinks = 1034,
    kImages = 1035,
    kGateways = 1036,
    kServices = 1139,
    kApplications = 1136,
    kAudio = 1135,
    kText = 1198,
    kVideo = 1137,
    kUnrecognized = 1138,
  };

  explicit CSiteStats(wxWindow* parent);
  void UpdateFromDocument(const SITE* site) override;

  wxString m_strPages, m_strLinks, m_strImages, m_strGateways, m_strServices;
  wxString m_strApplications, m_strAudio, m_strText, m_strVideo, m_strUnrecognized;

 private:
  struct Row;
  static const Row kRows[];
  wxStaticText* values_[10] = {};
};
