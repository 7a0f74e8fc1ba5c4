#include "platform/RtfReader.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace Rtf {

// The runs' texts joined, with their formatting dropped.
QString Document::PlainText() const {
  QString text;
  for (const Run &run : runs)
    text += run.text;
  return text;
}

namespace {

// Groups nest this deep at most with a state of their own; deeper groups share the state of the
// deepest one, so a document of a hundred thousand nested groups costs no more than this.
constexpr size_t MaxDepth = 512;
constexpr int MaxUnicodeFallback = 16;
// Parameters saturate here while digits are read, so param * 10 never overflows and int(param)
// always fits.
constexpr qint64 NumberLimit = 1000000000;

enum class Dest { Text, FontTable, ColourTable };

struct State {
  Dest dest = Dest::Text;
  bool bold = false, italic = false, underline = false;
  int halfPoints = 24;
  int font = -1;
  int colour = 0;
  int uc = 1;
};

enum Word {
  W_Par,
  W_Line,
  W_Tab,
  W_Cell,
  W_Char,
  W_Plain,
  W_Bold,
  W_Italic,
  W_Underline,
  W_UnderlineNone,
  W_FontSize,
  W_Font,
  W_DefaultFont,
  W_Colour,
  W_Red,
  W_Green,
  W_Blue,
  W_Unicode,
  W_UnicodeSkip,
  W_Bin,
  W_FontTable,
  W_ColourTable,
  W_SkipDestination,
};

// The ch field is used only by W_Char.
struct WordInfo {
  Word word;
  char16_t ch = 0;
};

// The table is built once, on the first call, as a function-local static.
const QHash<QByteArray, WordInfo> &Words() {
  static const QHash<QByteArray, WordInfo> words = [] {
    QHash<QByteArray, WordInfo> w;
    // A section, page or table row break shows as a paragraph break.
    for (const char *name : {"par", "sect", "page", "row"})
      w.insert(name, {W_Par});
    w.insert("line", {W_Line});
    w.insert("tab", {W_Tab});
    w.insert("cell", {W_Cell});
    const std::pair<const char *, char16_t> chars[] = {
        {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005},   {"zwj", 0x200D},       {"zwnj", 0x200C}};
    for (const auto &[name, ch] : chars)
      w.insert(name, {W_Char, ch});
    w.insert("plain", {W_Plain});
    w.insert("b", {W_Bold});
    w.insert("i", {W_Italic});
    for (const char *name : {"ul", "uld", "uldb", "uldash", "ulw", "ulth", "ulwave"})
      w.insert(name, {W_Underline});
    w.insert("ulnone", {W_UnderlineNone});
    w.insert("fs", {W_FontSize});
    w.insert("f", {W_Font});
    w.insert("deff", {W_DefaultFont});
    w.insert("cf", {W_Colour});
    w.insert("red", {W_Red});
    w.insert("green", {W_Green});
    w.insert("blue", {W_Blue});
    w.insert("u", {W_Unicode});
    w.insert("uc", {W_UnicodeSkip});
    w.insert("bin", {W_Bin});
    w.insert("fonttbl", {W_FontTable});
    w.insert("colortbl", {W_ColourTable});
    // Destinations whose content is not part of the shown text.
    for (const char *name : {"stylesheet",
                             "info",
                             "pict",
                             "object",
                             "header",
                             "headerl",
                             "headerr",
                             "headerf",
                             "footer",
                             "footerl",
                             "footerr",
                             "footerf",
                             "footnote",
                             "fldinst",
                             "filetbl",
                             "revtbl",
                             "rsidtbl",
                             "listtable",
                             "listoverridetable",
                             "pn",
                             "pntxta",
                             "pntxtb",
                             "xe",
                             "tc",
                             "txe",
                             "rxe",
                             "template",
                             "author",
                             "operator",
                             "title",
                             "subject",
                             "comment",
                             "keywords",
                             "doccomm",
                             "company",
                             "generator",
                             "themedata",
                             "colorschememapping",
                             "latentstyles",
                             "datastore",
                             "xmlnstbl",
                             "userprops",
                             "nonshppict",
                             "bkmkstart",
                             "bkmkend",
                             "private",
                             "buptim",
                             "creatim",
                             "printim",
                             "revtim",
                             "mmathPr",
                             "fchars",
                             "lchars",
                             "pgdsctbl",
                             "objdata",
                             "result",
                             "shpinst",
                             "sp"})
      w.insert(name, {W_SkipDestination});
    return w;
  }();
  return words;
}

// Windows-1252 in the range where it differs from Latin-1; 0 marks the unassigned codes.
const char16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80–0x9F map to the same code point, as in Latin-1; unassigned codes inside that
// range become U+FFFD.
char16_t FromCp1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0)
    return Cp1252High[byte - 0x80] ? Cp1252High[byte - 0x80] : char16_t(0xFFFD);
  return byte;
}

// Returns -1 for a non-hex character, which ends the \' digit loop.
int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
public:
  // The pointers refer into rtf's data, so the Reader must not outlive it; Read keeps both within
  // one call.
  explicit Reader(const QByteArray &rtf) : p_(rtf.constData()), end_(rtf.constData() + rtf.size()) {
    states_.reserve(64);
    // The root state is never popped, so Top always has a state to return.
    states_.push_back(State());
  }

  // A single pass that consumes the input; while a destination is skipped, plain bytes are
  // dropped, but braces and backslashes are still read to find where it ends.
  Document Run() {
    while (p_ < end_) {
      const char c = *p_++;
      if (c == '{')
        OpenGroup();
      else if (c == '}')
        CloseGroup();
      else if (c == '\\')
        Control();
      else if (!skipping_)
        Byte(static_cast<unsigned char>(c));
    }
    return std::move(doc_);
  }

private:
  State &Top() { return states_.back(); }

  void OpenGroup() {
    ucPending_ = 0;
    if (skipping_)
      ++skipNested_;
    else if (states_.size() >= MaxDepth)
      ++overflow_;
    else
      states_.push_back(Top());
  }

  // Groups opened inside a skipped destination only unwind the counter; the destination's own
  // closing brace pops the state that was pushed when its group opened.
  void CloseGroup() {
    ucPending_ = 0;
    if (skipping_) {
      if (skipNested_ > 0) {
        --skipNested_;
        return;
      }
      // The skipped destination's own group ends here.
      skipping_ = false;
    }
    // A group past MaxDepth pushed no state, so its close pops none.
    if (overflow_ > 0) {
      --overflow_;
    } else if (states_.size() > 1) {
      // A font entry that ends at its group's brace, without a ';', is still recorded.
      if (Top().dest == Dest::FontTable)
        EndFontEntry();
      states_.pop_back();
      formatDirty_ = true;
    }
    // A closing brace without an opening one is dropped.
  }

  // Raw CR and LF are only line wrapping in the file, not text, and other control bytes except tab
  // are dropped.
  void Byte(unsigned char byte) {
    if (byte == '\r' || byte == '\n')
      return;
    if (byte < 0x20 && byte != '\t')
      return;
    // Only a raw ';' ends a table entry; an escaped \'3b reaches Char as a plain character.
    Char(FromCp1252(byte), byte == ';');
  }

  // One character of the document; terminator tells a raw ';', which ends table entries.
  void Char(char16_t ch, bool terminator = false) {
    if (ucPending_ > 0) {
      --ucPending_;
      return;
    }
    switch (Top().dest) {
    case Dest::Text:
      Emit(QChar(ch));
      break;
    case Dest::FontTable:
      if (terminator)
        EndFontEntry();
      else
        fontName_ += QChar(ch);
      break;
    case Dest::ColourTable:
      if (terminator) {
        // An entry with no \red, \green or \blue, such as a bare ';', becomes an invalid QColor,
        // which means the default colour.
        colours_.append(colourSet_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colourSet_ = false;
      }
      break;
    }
  }

  // The first name given for an index wins; an entry whose name is blank is not recorded.
  void EndFontEntry() {
    const QString name = fontName_.trimmed();
    if (!name.isEmpty() && !fonts_.contains(tableFont_))
      fonts_.insert(tableFont_, name);
    fontName_.clear();
  }

  // The format is computed only after it may have changed. For example "{\b x}{\b y}" gives one
  // bold run "xy", because the second group's format equals the last run's.
  void Emit(QChar ch) {
    if (formatDirty_ || doc_.runs.isEmpty()) {
      const CharFormat format = CurrentFormat();
      if (doc_.runs.isEmpty() || doc_.runs.back().format != format)
        doc_.runs.append({QString(), format});
      formatDirty_ = false;
    }
    doc_.runs.back().text += ch;
  }

  CharFormat CurrentFormat() const {
    const State &s = states_.back();
    CharFormat f;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    // For example \fs24 gives 12 pt.
    f.pointSize = s.halfPoints / 2.0;
    // A group with no font uses the \deff index; an index missing from the table gives an empty
    // name.
    f.font = fonts_.value(s.font < 0 ? defaultFont_ : s.font);
    // Index 0 and any index outside the table keep the default colour; \cf1 is the second entry of
    // the table.
    if (s.colour > 0 && s.colour < colours_.size())
      f.colour = colours_[s.colour];
    return f;
  }

  // After a backslash.
  void Control() {
    // A backslash at the very end of the input is dropped.
    if (p_ >= end_)
      return;
    const char c = *p_;
    if (IsLetter(c)) {
      ControlWord();
      return;
    }
    ++p_;
    // \' takes exactly two hex digits; with fewer, the digits read so far are consumed and show
    // nothing.
    if (c == '\'') {
      int value = 0, digits = 0;
      while (digits < 2 && p_ < end_ && HexValue(*p_) >= 0) {
        value = value * 16 + HexValue(*p_++);
        ++digits;
      }
      if (digits == 2 && !skipping_)
        Char(FromCp1252(static_cast<unsigned char>(value)));
      return;
    }
    if (skipping_)
      return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
      Char(char16_t(c));
      break;
    case '~':
      Char(0x00A0);
      break;
    case '_':
      Char(0x2011);
      break;
    // A backslash followed by a line end acts as \par.
    case '\r':
    case '\n':
      Apply(WordInfo{W_Par}, false, 0);
      break;
    case '*':
      // A destination that readers may ignore; none of those is shown here.
      skipping_ = true;
      skipNested_ = 0;
      break;
    default:
      // Optional hyphens, index marks and unknown symbols show nothing.
      if (ucPending_ > 0)
        --ucPending_;
      break;
    }
  }

  // A control word is letters, then an optional signed number, then one optional space that
  // belongs to the word. For example "\fs24 Hi" gives "fs" with 24, and 'H' is the next text. A
  // '-' that no digit follows stays text.
  void ControlWord() {
    const char *start = p_;
    while (p_ < end_ && IsLetter(*p_))
      ++p_;
    const qsizetype length = p_ - start;
    bool hasParam = false;
    bool negative = false;
    qint64 param = 0;
    if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && IsDigit(p_[1])) {
      negative = true;
      ++p_;
    }
    while (p_ < end_ && IsDigit(*p_)) {
      hasParam = true;
      param = std::min(param * 10 + (*p_++ - '0'), NumberLimit);
    }
    if (negative)
      param = -param;
    if (p_ < end_ && *p_ == ' ')
      ++p_;

    // Names are at most 32 letters; a longer one is unknown.
    if (length > 32)
      return Unknown();
    // fromRawData does not copy the name, which is needed only for this lookup.
    const auto found = Words().constFind(QByteArray::fromRawData(start, length));
    if (found == Words().constEnd())
      return Unknown();
    Apply(found.value(), hasParam, int(param));
  }

  void Unknown() {
    if (!skipping_ && ucPending_ > 0)
      --ucPending_;
  }

  void Apply(const WordInfo &info, bool hasParam, int param) {
    if (info.word == W_Bin) {
      // Binary data is skipped whatever the destination; it never reads past the end.
      const qint64 count = std::clamp<qint64>(param, 0, end_ - p_);
      p_ += count;
      if (ucPending_ > 0)
        --ucPending_;
      return;
    }
    if (skipping_)
      return;
    State &s = Top();
    if (ucPending_ > 0) {
      --ucPending_;
      return;
    }
    // \b and \b1 switch the format on; \b0 switches it off.
    const bool on = !hasParam || param != 0;
    switch (info.word) {
    case W_Par:
      Char(u'\n');
      break;
    case W_Line:
      Char(QChar::LineSeparator);
      break;
    case W_Tab:
    case W_Cell:
      Char(u'\t');
      break;
    case W_Char:
      Char(info.ch);
      break;
    case W_Plain: {
      // \plain resets the character format only; the destination and uc stay as they are.
      const State reset;
      s.bold = reset.bold;
      s.italic = reset.italic;
      s.underline = reset.underline;
      s.halfPoints = reset.halfPoints;
      s.font = reset.font;
      s.colour = reset.colour;
      formatDirty_ = true;
      break;
    }
    case W_Bold:
      s.bold = on;
      formatDirty_ = true;
      break;
    case W_Italic:
      s.italic = on;
      formatDirty_ = true;
      break;
    case W_Underline:
      s.underline = on;
      formatDirty_ = true;
      break;
    case W_UnderlineNone:
      s.underline = false;
      formatDirty_ = true;
      break;
    case W_FontSize:
      if (hasParam) {
        // Half-points between 2 and 1000, that is 1 to 500 pt.
        s.halfPoints = std::clamp(param, 2, 1000);
        formatDirty_ = true;
      }
      break;
    case W_Font:
      // In the font table, \f starts a new entry, so the name read so far is stored under the
      // previous index.
      if (s.dest == Dest::FontTable) {
        EndFontEntry();
        tableFont_ = param;
      } else {
        s.font = param;
        formatDirty_ = true;
      }
      break;
    case W_DefaultFont:
      defaultFont_ = param;
      formatDirty_ = true;
      break;
    case W_Colour:
      s.colour = param;
      formatDirty_ = true;
      break;
    case W_Red:
    case W_Green:
    case W_Blue:
      if (s.dest == Dest::ColourTable) {
        // Components are read only inside the colour table and clamped to 0–255.
        const int v = std::clamp(param, 0, 255);
        (info.word == W_Red ? red_ : info.word == W_Green ? green_ : blue_) = v;
        colourSet_ = true;
      }
      break;
    case W_Unicode:
      if (hasParam && param >= -32768 && param <= 65535) {
        Char(char16_t(param < 0 ? param + 65536 : param));
        ucPending_ = s.uc;
      }
      break;
    case W_UnicodeSkip:
      if (hasParam)
        s.uc = std::clamp(param, 0, MaxUnicodeFallback);
      break;
    case W_FontTable:
      s.dest = Dest::FontTable;
      break;
    case W_ColourTable:
      s.dest = Dest::ColourTable;
      break;
    case W_SkipDestination:
      skipping_ = true;
      skipNested_ = 0;
      break;
    case W_Bin:
      break;
    }
  }

  const char *p_;
  const char *end_;
  std::vector<State> states_;
  // Inside a skipped destination: everything up to the brace that closes its group is dropped.
  bool skipping_ = false;
  // The depth of groups opened inside the skipped destination.
  size_t skipNested_ = 0;
  // The number of still-open groups past MaxDepth; they share the deepest state.
  size_t overflow_ = 0;
  int ucPending_ = 0;

  // Maps a font-table index to its family name.
  QHash<int, QString> fonts_;
  // The index of the font-table entry being read.
  int tableFont_ = 0;
  QString fontName_;
  // Set by \deff and used when a group has chosen no font.
  int defaultFont_ = 0;
  // Colour-table entries in order; \cf indexes into this list.
  QList<QColor> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colourSet_ = false;

  Document doc_;
  // True whenever the format may have changed since the last character, so Emit then compares it
  // with the last run's.
  bool formatDirty_ = true;
};

} // namespace

// Each call uses a fresh Reader, so no state carries over from one document to the next.
Document Read(const QByteArray &rtf) { return Reader(rtf).Run(); }

} // namespace Rtf
