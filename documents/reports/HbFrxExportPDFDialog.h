#pragma once
// The options dialog of the PDF writer: export settings and page range,
// document information, security and viewer preferences on four tabs.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class THbfrxPDFExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit THbfrxPDFExportDialog(QWidget* parent = nullptr);

    // "Export"
    QCheckBox* OpenCB;
    QLineEdit* QualityE;
    QCheckBox* CompressedCB;
    QCheckBox* EmbeddedCB;
    QCheckBox* PrintOptCB;
    QCheckBox* OutlineCB;
    QCheckBox* BackgrCB;
    QRadioButton* AllRB;
    QRadioButton* CurPageRB;
    QRadioButton* PageNumbersRB;
    QLineEdit* PageNumbersE;
    // "Information"
    QLineEdit* TitleE;
    QLineEdit* AuthorE;
    QLineEdit* SubjectE;
    QLineEdit* KeywordsE;
    QLineEdit* CreatorE;
    QLineEdit* ProducerE;
    // "Security"
    QLineEdit* OwnerPasswordE;
    QLineEdit* UserPasswordE;
    QCheckBox* PrintCB;
    QCheckBox* ModifyCB;
    QCheckBox* CopyCB;
    QCheckBox* AnnotCB;
    // "Viewer"
    QCheckBox* HideToolbarCB;
    QCheckBox* HideMenubarCB;
    QCheckBox* HideWindowUICB;
    QCheckBox* FitWindowCB;
    QCheckBox* CenterWindowCB;
    QCheckBox* PrintScalingCB;
};
