#pragma once
// Option values the settings pages offer as lists of names.

#include "documents/contract/uELPTransferOptionsIntf.h"

// The image format of the pages of PDF attachments.
enum TQDAttachmentPdfPageFormat { appfPNG, appfJPEG };
// The colour depth of PNG pages.
enum TQDAttachmentPNGKind { apk16m, apk256, apkGray };
// How the carrier-service credentials are obtained.
enum TQDELPCredentialsKind { ckConfiguration, ckAskForPeriod, ckAskEverytime };
