#pragma once
// The registrations of the intake a program makes at start-up, in order:
// the model and storage types, the recogniser service and the
// document-kind table, the reader repository with the e-document workbook
// reader, the class registry with the domestic note's classes, the window
// factory repository, then the recognition chain. Services already
// registered are kept.

void RegisterELPIntakeServices();
