#pragma once
// Registers the workbook sheet bindings in the program's container: the
// section text utilities (one shared object), and each form's folder under its
// folder interface and, for the generic folder interface of its sheet, under
// its service id (a new folder per request).
// Called once from the program's start-up, after the container exists.

#include <QString>

inline const QString RV_BINDING_DOCUMENT_FOLDER_LP = QStringLiteral("RV_BINDING_DOCUMENT_FOLDER_LP");
inline const QString RV_BINDING_DOCUMENT_FOLDER_LP_WAGON_ENCLOSURE =
    QStringLiteral("RV_BINDING_DOCUMENT_FOLDER_LP_WAGON_ENCLOSURE");
// Registered with the full binding of the intermodal-unit enclosure.
inline const QString RV_BINDING_DOCUMENT_FOLDER_LP_UTI_ENCLOSURE =
    QStringLiteral("RV_BINDING_DOCUMENT_FOLDER_LP_UTI_ENCLOSURE");
inline const QString RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006 = QStringLiteral("RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006");
inline const QString RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006_ENCLOSURE =
    QStringLiteral("RV_SHT_BINDING_DOCUMENT_FOLDER_CIM2006_ENCLOSURE");

inline const QString RV_SHT_BINDING_DOCUMENT_FOLDER_SMGS2015 = QStringLiteral("RV_SHT_BINDING_DOCUMENT_FOLDER_SMGS2015");
inline const QString RV_SHT_BINDING_DOCUMENT_FOLDER_SMGS2015_ENCLOSURE =
    QStringLiteral("RV_SHT_BINDING_DOCUMENT_FOLDER_SMGS2015_ENCLOSURE");

void RegisterShtBindingDocumentServices();
