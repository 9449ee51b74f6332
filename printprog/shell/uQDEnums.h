#pragma once
// Option values the settings pages offer as lists of names, and the service
// names the pages and choosers are looked up by.

#include "documents/contract/uELPTransferOptionsIntf.h"

// The image format of the pages of PDF attachments.
enum TQDAttachmentPdfPageFormat { appfPNG, appfJPEG };
// The colour depth of PNG pages.
enum TQDAttachmentPNGKind { apk16m, apk256, apkGray };
// How the carrier-service credentials are obtained.
enum TQDELPCredentialsKind { ckConfiguration, ckAskForPeriod, ckAskEverytime };

// Service names of the enumeration names.
inline const char* const QD_SETUP_MACROS_ENUM_NAMES = "QD_SETUP_MACROS_ENUM_NAMES";
inline const char* const QD_DOKUMENTY_ZALACZONE_PDF_FORMAT_ENUM_NAMES = "QD_DOKUMENTY_ZALACZONE_PDF_FORMAT_ENUM_NAMES";
inline const char* const QD_DOKUMENTY_ZALACZONE_PDF_PNG_RODZAJ_ENUM_NAMES =
    "QD_DOKUMENTY_ZALACZONE_PDF_PNG_RODZAJ_ENUM_NAMES";
inline const char* const QD_ELP_LOGOWANIE_DANE_RODZAJ_ENUM_NAMES = "QD_ELP_LOGOWANIE_DANE_RODZAJ_ENUM_NAMES";

// The chooser of the graphic files printed under a form's copies, by name,
// and its title.
inline constexpr const char* SQDSelectGraphicFileService = "QD_SETUP_UI_SELECT_GRAPHIC_FILE";
inline constexpr const char* SQDSelectGraphicFileTitle = "Wybierz ";
