// The notes font dialog. Qt's own font dialog offers neither a text colour nor a size range, so the
// notes get a small dialog of their own.
#include "controls/FontNotesDialog.h"

#include "record/DogRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace velmaro {

namespace {

const char *const kTitle = "Font";
const char *const kSampleText = "AaBbYyZz";
const char *const kCustomColourName = "Custom";
// Only the inserted missing family carries this item data, because installed families are added
// without data. That lets findData locate it.
const int kMissingFamilyMark = 1; // item data of a family offered although it is not installed

struct NamedColour {
    const char *name;
    // Red sits in the low byte, so pure red is 0x0000FF and pure blue is 0xFF0000.
    int32_t value; // 0x00BBGGRR
};

// The sixteen colours a font dialog traditionally offers.
const NamedColour kStandardColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF},
};

// A 16 by 12 swatch filled with the colour, converted by qColorFromPlain.
QIcon colourIcon(int32_t colour)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(qColorFromPlain(colour));
    return QIcon(pixmap);
}

} // namespace

FontNotesDialog::FontNotesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName("FontNotes");
    setWindowTitle(kTitle);

    m_family = new QComboBox(this);
    m_family->setObjectName("cboFontName");
    m_family->setEditable(false);
    // Only fonts that scale freely, so every size of the range looks as the sample shows it.
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            m_family->addItem(family);
    }

    m_size = new QSpinBox(this);
    m_size->setObjectName("spnFontSize");
    m_size->setRange(kMinFontSize, kMaxFontSize);

    m_bold = new QCheckBox("&Bold", this);
    m_bold->setObjectName("chkBold");
    m_italic = new QCheckBox("&Italic", this);
    m_italic->setObjectName("chkItalic");
    m_underline = new QCheckBox("&Underline", this);
    m_underline->setObjectName("chkUnderline");
    m_strikeOut = new QCheckBox("Stri&keout", this);
    m_strikeOut->setObjectName("chkStrikeOut");

    m_colour = new QComboBox(this);
    m_colour->setObjectName("cboFontColor");
    // Each item's data is its colour value, which choice() and updateSample read back.
    for (const NamedColour &colour : kStandardColours)
        m_colour->addItem(colourIcon(colour.value), colour.name, colour.value);

    m_sample = new QLabel(kSampleText, this);
    m_sample->setObjectName("lblSample");
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(220, 60);
    m_sample->setAutoFillBackground(true);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName("btnFontButtons");
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow("&Font:", m_family);
    form->addRow("&Size:", m_size);
    auto *styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    styles->addWidget(m_strikeOut);
    form->addRow("Style:", styles);
    form->addRow("&Color:", m_colour);

    auto *sampleBox = new QGroupBox("Sample", this);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sampleBox);
    layout->addWidget(m_buttons);

    // The signals are connected only after every control exists, because updateSample reads all of
    // them.
    connect(m_family, &QComboBox::currentIndexChanged, this, &FontNotesDialog::updateSample);
    connect(m_size, &QSpinBox::valueChanged, this, &FontNotesDialog::updateSample);
    connect(m_colour, &QComboBox::currentIndexChanged, this, &FontNotesDialog::updateSample);
    for (QCheckBox *box : {m_bold, m_italic, m_underline, m_strikeOut})
        connect(box, &QCheckBox::toggled, this, &FontNotesDialog::updateSample);

    // Sets a starting choice of Tahoma at the smallest size, with the other two values zero.
    // choose() replaces it with the caller's choice.
    setChoice(FontChoice{"Tahoma", kMinFontSize, 0, 0});
}

// The dialog lives only for this call; choice() is read before it is destroyed.
std::optional<FontChoice> FontNotesDialog::choose(QWidget *parent, const FontChoice &initial)
{
    FontNotesDialog dialog(parent);
    dialog.setChoice(initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

void FontNotesDialog::setChoice(const FontChoice &choice)
{
    // An entry inserted by an earlier call is removed first, so repeated calls never pile up
    // unknown families.
    const int earlierMissing = m_family->findData(kMissingFamilyMark);
    if (earlierMissing >= 0)
        m_family->removeItem(earlierMissing);
    // MatchFixedString ignores case, so "tahoma" selects the installed "Tahoma", and choice() then
    // returns the installed spelling.
    int familyIndex = m_family->findText(choice.family, Qt::MatchFixedString);
    if (familyIndex < 0 && !choice.family.isEmpty()) {
        // The record's font may be missing on this machine; it stays offered so that confirming
        // the dialog unchanged keeps the name the record carries.
        m_family->insertItem(0, choice.family, kMissingFamilyMark);
        familyIndex = 0;
    }
    // An empty family with no match leaves the current selection unchanged.
    if (familyIndex >= 0)
        m_family->setCurrentIndex(familyIndex);

    // For example, 20 becomes 16 and 4 becomes 8.
    m_size->setValue(std::clamp(choice.pointSize, kMinFontSize, kMaxFontSize));
    m_bold->setChecked(choice.style & kFontBold);
    m_italic->setChecked(choice.style & kFontItalic);
    m_underline->setChecked(choice.style & kFontUnderline);
    m_strikeOut->setChecked(choice.style & kFontStrikeOut);
    selectColour(choice.colour);
    // Called directly because the change signals may not fire when a value is already the one
    // being set.
    updateSample();
}

FontChoice FontNotesDialog::choice() const
{
    FontChoice result;
    result.family = m_family->currentText();
    result.pointSize = m_size->value();
    result.style = (m_bold->isChecked() ? kFontBold : 0) | (m_italic->isChecked() ? kFontItalic : 0) |
                   (m_underline->isChecked() ? kFontUnderline : 0) | (m_strikeOut->isChecked() ? kFontStrikeOut : 0);
    result.colour = m_colour->currentData().toInt();
    return result;
}

void FontNotesDialog::selectColour(int32_t colour)
{
    // Only an exact value match selects a standard colour. Any other value gets the single
    // "Custom" entry at the end, which replaces any earlier custom entry.
    int index = m_colour->findData(colour);
    if (index < 0) {
        // A colour chosen elsewhere (the record's own) is offered beside the standard ones.
        const int custom = m_colour->findText(kCustomColourName);
        if (custom >= 0)
            m_colour->removeItem(custom);
        m_colour->addItem(colourIcon(colour), kCustomColourName, colour);
        index = m_colour->count() - 1;
    }
    m_colour->setCurrentIndex(index);
}

void FontNotesDialog::updateSample()
{
    // The sample shows the family, size and four styles exactly as they stand in the controls.
    QFont font(m_family->currentText());
    font.setPointSize(m_size->value());
    font.setBold(m_bold->isChecked());
    font.setItalic(m_italic->isChecked());
    font.setUnderline(m_underline->isChecked());
    font.setStrikeOut(m_strikeOut->isChecked());
    m_sample->setFont(font);
    QPalette palette = m_sample->palette();
    // Only the text colour is taken from the chosen item; the background keeps the palette's own
    // colour.
    palette.setColor(QPalette::WindowText, qColorFromPlain(m_colour->currentData().toInt()));
    m_sample->setPalette(palette);
}

} // namespace velmaro
