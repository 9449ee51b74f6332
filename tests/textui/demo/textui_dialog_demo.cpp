// The dialogs' demonstration program (built with the tests, not shipped): a
// dialog of four pages with an input line and a numeric line, radio buttons
// and check boxes, a list box over list data, a combo box and text-form
// check boxes. On OK it prints the dialog's data record as hexadecimal
// digits ("HEX " lines of 32 bytes, then "END"), on cancel "CANCEL".
//
//   textui_dialog_demo

#include "textui/App.h"
#include "textui/DialogsExt.h"
#include "textui/NumInputLine.h"
#include "textui/TvClipboard.h"

#include <QStringList>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace tv;

namespace {

// Both bases bring the three interface methods, so the class overrides them once and forwards to
// TInterfacedObject; a call through either base then works on the same reference count.
class TTowns : public ::TInterfacedObject, public IListBoxData {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    int32_t GetCount() override { return int32_t(Items.size()); }
    QString GetText(int32_t index, int32_t maxLen) override
    {
        // An index outside the list gives an empty string, since QStringList::value does not fail
        // on it. A maxLen of zero or less means the whole text.
        const QString t = Items.value(index);
        return maxLen > 0 ? t.left(maxLen) : t;
    }
    explicit TTowns(QStringList items) : Items(std::move(items)) {}
    QStringList Items;
};

// Builds the dialog; `languages` stays alive in main.
TPageDialog* MakeDialog(const IPtr<IListBoxData>& languages)
{
    auto* d = new TPageDialog(TRect{{0, 0}, {62, 20}}, QStringLiteral("Demonstracja kontrolek"));
    // With this option the desktop places the dialog in its middle, so the rectangle above matters
    // for its size, 62 by 20, and not for its position.
    d->Options |= ofCentered;
    std::vector<tv::TCollection*> pages;
    // The 3 is the highest page index and not a count: pages[0] to pages[3] are filled below, and
    // InsertPageViews gets the same number.
    NewPageCollections(pages, 3);

    // The order in which data-carrying controls go into the pages fixes the layout of the data
    // record that main fills by hand: name, count, kind, options, list, combo, marks. Moving or
    // adding a control here means changing the offsets there.
    auto* name = new TInputLine(TRect{{14, 4}, {46, 5}}, 30);
    pages[0]->Insert(new TLabel(TRect{{3, 4}, {13, 5}}, QStringLiteral("~N~azwa:"), name));
    pages[0]->Insert(name);
    auto* count = new TNumInputLine(TRect{{14, 6}, {20, 7}}, 4, 0, 99);
    pages[0]->Insert(new TLabel(TRect{{3, 6}, {13, 7}}, QStringLiteral("~I~lość:"), count));
    pages[0]->Insert(count);

    auto* kind = new TRadioButtons(TRect{{3, 5}, {25, 8}},
                                   NewSItem(QStringLiteral("~L~P"), NewSItem(QStringLiteral("~C~IM"),
                                                                             NewSItem(QStringLiteral("~S~MGS")))));
    pages[1]->Insert(new TLabel(TRect{{3, 4}, {20, 5}}, QStringLiteral("~R~odzaj:"), kind));
    pages[1]->Insert(kind);
    auto* options = new TCheckBoxes(TRect{{30, 5}, {56, 8}},
                                    NewSItem(QStringLiteral("~W~ydruk"), NewSItem(QStringLiteral("~P~DF"),
                                                                                 NewSItem(QStringLiteral("~E~-mail")))));
    pages[1]->Insert(new TLabel(TRect{{30, 4}, {45, 5}}, QStringLiteral("~O~pcje:"), options));
    pages[1]->Insert(options);

    // The bar comes before the list because the list takes it as an argument. It stands in column
    // 40, right where the list's rectangle ends.
    auto* bar = new TScrollBar(TRect{{40, 5}, {41, 12}});
    auto* list = new TListBoxIntf(TRect{{3, 5}, {40, 12}}, 1, bar);
    pages[2]->Insert(new TLabel(TRect{{3, 4}, {20, 5}}, QStringLiteral("~S~tacje:"), list));
    pages[2]->Insert(bar);
    pages[2]->Insert(list);

    // The combo box must exist before its label and its button, which are both built from the
    // pointer to it.
    auto* combo = new TComboBox(TRect{{14, 4}, {34, 5}}, 20, 6, languages);
    pages[3]->Insert(new TLabel(TRect{{3, 4}, {13, 5}}, QStringLiteral("~J~ęzyk:"), combo));
    pages[3]->Insert(combo);
    pages[3]->Insert(NewComboButton(combo));
    auto* marks = new TCheckBoxesExt(TRect{{3, 7}, {30, 10}},
                                     NewSItem(QStringLiteral("~A~"), NewSItem(QStringLiteral("~B~"),
                                                                             NewSItem(QStringLiteral("~C~")))),
                                     3);
    pages[3]->Insert(marks);

    // The titles are chained in page order, so the first title belongs to pages[0] and the last to
    // pages[3]. The letter between tildes is the hot key.
    d->PageControl = new TPageControl(
        TRect{{2, 2}, {58, 3}},
        NewGItem(QStringLiteral("~D~ane"), pages[0],
                 NewGItem(QStringLiteral("~W~ybór"), pages[1],
                          NewGItem(QStringLiteral("~L~ista"), pages[2], NewGItem(QStringLiteral("~K~od"), pages[3])))));
    d->Insert(d->PageControl);
    // The panel goes in before the page views, so those end up in front of it.
    d->Insert(new TPagePanel(TRect{{2, 3}, {58, 14}}));
    InsertPageViews(d, pages, 3);
    // The buttons go straight into the dialog and not into a page collection, below the panel's
    // last row, so they do not belong to a single page.
    d->Insert(new TButton(TRect{{14, 16}, {26, 18}}, QStringLiteral("O~K~"), cmOK, bfDefault));
    d->Insert(new TButton(TRect{{30, 16}, {42, 18}}, QStringLiteral("Anuluj"), cmCancel, bfNormal));
    // Selecting comes last, when the name line already sits in the dialog.
    name->Select();
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    auto qtApp = CreateTextModeApplication(argc, argv);
    RegisterNumInputLineTypes();
    InitDrivers();
    // The list's record carries a plain pointer to this object, so the reference held here has to
    // last until the dialog is gone.
    IPtr<IListBoxData> towns(new TTowns({QStringLiteral("Warszawa"), QStringLiteral("Kraków"),
                                         QStringLiteral("Łódź"), QStringLiteral("Gdańsk")}));
    IPtr<IListBoxData> languages(
        new TTowns({QStringLiteral("polski"), QStringLiteral("niemiecki"), QStringLiteral("rosyjski")}));
    auto* app = new TApplication();
    TPageDialog* dialog = MakeDialog(languages);
    // Zero bytes already stand for the first page, an empty name and no options ticked, so just
    // the fields that differ are written below.
    std::vector<char> record(size_t(dialog->DataSize()), 0);
    // The initial record: page 0, count 7, the list over the towns, "005" marks.
    char* p = record.data() + 2;   // after the page control
    // A line of at most 30 characters takes 31 bytes, so the count starts at offset 2 + 31 = 33.
    p += 31;                       // the name
    const int32_t seven = 7;
    // Copied byte by byte because offset 33 is not a multiple of four, so the place is not aligned
    // for an int32_t.
    std::memcpy(p, &seven, 4);
    p += 4 + 2 + 2;                // count, kind, options
    // This lands at offset 33 + 4 + 2 + 2 = 41, the same sum that the clearing of the pointer uses
    // before the dump.
    TListBoxIntfExtRec listRec{towns.get(), 0};
    std::memcpy(p, &listRec, sizeof listRec);
    p += sizeof listRec + 2;       // list, combo
    StringToBuf(QStringLiteral("005"), p, 10);
    SetDataChecked(dialog, record.data(), record.size());

    const uint32_t result = DeskTop->ExecView(dialog);
    // The data has to be fetched before the dialog is freed. On cancel the record is left as it
    // was and is not printed.
    if (result == cmOK)
        GetDataChecked(dialog, record.data(), record.size());
    dialog->Free();
    app->Free();
    // The console is closed before the first printf so that the result goes to the ordinary
    // terminal output.
    CloseConsole();

    if (result != cmOK) {
        std::printf("CANCEL\n");
        return 0;
    }
    // The list pointer differs from run to run: shown as zeros.
    std::memset(record.data() + 2 + 31 + 4 + 2 + 2, 0, sizeof(IListBoxData*));
    // The last line is shorter when the size is not a multiple of 32. Each byte passes through
    // uint8_t, since a negative char would otherwise print as eight digits, ffffffc5 in place of
    // c5.
    for (size_t i = 0; i < record.size(); i += 32) {
        std::printf("HEX ");
        for (size_t j = i; j < record.size() && j < i + 32; ++j)
            std::printf("%02x", unsigned(uint8_t(record[j])));
        std::printf("\n");
    }
    std::printf("END\n");
    return 0;
}
