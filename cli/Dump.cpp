// The state of the exchange object as one line of JSON.
#include "cli/Dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwKinds.h"

namespace {

// Builds the JSON text of a TJGdata by appending to one string. Json keeps a single flag, whether
// the next value needs a comma, and checks no nesting: the callers must close what they open and
// follow each key with exactly one value. The Rec overloads write one entity each as an object,
// Array writes the counted front of an entity array through them, and DumpJson fixes the order of
// the fields.
class Json {
 public:
  std::string out;

  // Takes the comma that separates it from the previous member, then clears the flag so that the
  // value gets none. The key is written unescaped, so it must be a plain name without quotes or
  // backslashes.
  void Key(const char* k) {
    Sep();
    out += '"';
    out += k;
    out += "\":";
    comma_ = false;  // the value follows the colon directly
  }
  void Int(long long v) {
    Sep();
    out += std::to_string(v);
  }
  void Bool(bool v) {
    Sep();
    out += v ? "true" : "false";
  }
  void Num(double v) {
    Sep();
    // JSON has no number for NaN or the infinities, so they go out as strings; a reader has to
    // accept both types in these fields.
    if (std::isnan(v)) {
      out += "\"NaN\"";
    } else if (std::isinf(v)) {
      out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
      // 17 significant digits let each finite double read back as the same value. The longest
      // result, such as -1.7976931348623157e+308, has 24 characters and fits.
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", v);
      out += buf;
    }
  }
  void Str(const std::u16string& s) {
    Sep();
    out += '"';
    for (char16_t c : s) {
      // Only printable ASCII other than the quote and the backslash passes unchanged, so the
      // output is pure ASCII and a line break in a text cannot split the line.
      if (c >= 0x20 && c <= 0x7E && c != u'"' && c != u'\\') {
        out += static_cast<char>(c);
      } else {
        char buf[8];
        // Works on single UTF-16 units: a surrogate pair becomes two escapes, as JSON writes it,
        // and a lone surrogate is kept. Six characters and the terminator fit the eight bytes.
        std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
        out += buf;
      }
    }
    out += '"';
  }
  void Open(char c) {
    Sep();
    out += c;
    comma_ = false;
  }
  // The closed container was itself a value, so whatever follows needs a comma, even after an
  // empty "[]". That is why one flag serves for any depth of nesting.
  void Close(char c) {
    out += c;
    comma_ = true;
  }

 private:
  // Every value but the first of its container is preceded by a comma.
  void Sep() {
    if (comma_) out += ',';
    comma_ = true;
  }
  bool comma_ = false;
};

// Writes both the key and its object, so it must be called inside an object that is already open.
void Attr(Json& j, const TJwwEntAttr& a) {
  j.Key("att");
  j.Open('{');
  // The comma operator runs its left side first, which guarantees here and below that the key
  // comes before its value.
  j.Key("IPNo"), j.Int(a.IPNo);
  j.Key("LGrp"), j.Int(a.LGrp);
  j.Key("Lay"), j.Int(a.Lay);
  j.Key("Col"), j.Int(a.Col);
  j.Key("Ltp"), j.Int(a.Ltp);
  j.Key("Wid"), j.Int(a.Wid);
  j.Key("Attr"), j.Int(a.Attr);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntLine& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("CrvNo"), j.Int(e.CrvNo);
  j.Key("x1"), j.Num(e.x1);
  j.Key("y1"), j.Num(e.y1);
  j.Key("x2"), j.Num(e.x2);
  j.Key("y2"), j.Num(e.y2);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntCircle& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("cx"), j.Num(e.cx);
  j.Key("cy"), j.Num(e.cy);
  j.Key("cr"), j.Num(e.cr);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntArc& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("cx"), j.Num(e.cx);
  j.Key("cy"), j.Num(e.cy);
  j.Key("cr"), j.Num(e.cr);
  j.Key("sa"), j.Num(e.sa);
  j.Key("ea"), j.Num(e.ea);
  j.Key("he"), j.Num(e.he);
  j.Key("ka"), j.Num(e.ka);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntText& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("no"), j.Int(e.no);
  j.Key("cc"), j.Int(e.cc);
  j.Key("cn"), j.Int(e.cn);
  j.Key("mw"), j.Num(e.mw);
  j.Key("mh"), j.Num(e.mh);
  j.Key("md"), j.Num(e.md);
  j.Key("x1"), j.Num(e.x1);
  j.Key("y1"), j.Num(e.y1);
  j.Key("x2"), j.Num(e.x2);
  j.Key("y2"), j.Num(e.y2);
  j.Key("fo"), j.Str(e.fo);
  j.Key("st"), j.Str(e.st);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntPnt& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("px"), j.Num(e.px);
  j.Key("py"), j.Num(e.py);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntMark& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("px"), j.Num(e.px);
  j.Key("py"), j.Num(e.py);
  j.Key("bai"), j.Num(e.bai);
  j.Key("ang"), j.Num(e.ang);
  j.Key("cod"), j.Int(e.cod);
  j.Close('}');
}

// The line and the text are written as whole records by their own overloads, so each carries a
// second "att" beside the dimension's own.
void Rec(Json& j, const TJwwEntDim& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("lin"), Rec(j, e.lin);
  j.Key("txt"), Rec(j, e.txt);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntBlk& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("px"), j.Num(e.px);
  j.Key("py"), j.Num(e.py);
  j.Key("nam"), j.Str(e.nam);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntSld2& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("Color"), j.Int(e.Color);
  j.Key("x1"), j.Num(e.x1);
  j.Key("y1"), j.Num(e.y1);
  j.Key("x2"), j.Num(e.x2);
  j.Key("y2"), j.Num(e.y2);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntSld3& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("Color"), j.Int(e.Color);
  j.Key("x1"), j.Num(e.x1);
  j.Key("y1"), j.Num(e.y1);
  j.Key("x2"), j.Num(e.x2);
  j.Key("y2"), j.Num(e.y2);
  j.Key("x3"), j.Num(e.x3);
  j.Key("y3"), j.Num(e.y3);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntSld4& e) {
  j.Open('{');
  Attr(j, e.att);
  j.Key("Color"), j.Int(e.Color);
  j.Key("x1"), j.Num(e.x1);
  j.Key("y1"), j.Num(e.y1);
  j.Key("x2"), j.Num(e.x2);
  j.Key("y2"), j.Num(e.y2);
  j.Key("x3"), j.Num(e.x3);
  j.Key("y3"), j.Num(e.y3);
  j.Key("x4"), j.Num(e.x4);
  j.Key("y4"), j.Num(e.y4);
  j.Close('}');
}

// Writes the members that the two circular solids share, without braces, so that the caller can
// add its last member, fl or ri, before it closes the object. The doubles run he, ka, sa, da; the
// compiler would not notice two of them swapped at a call.
void CircularSolid(Json& j, const TJwwEntAttr& att, int color, double cx, double cy, double cr,
                   double he, double ka, double sa, double da) {
  Attr(j, att);
  j.Key("Color"), j.Int(color);
  j.Key("cx"), j.Num(cx);
  j.Key("cy"), j.Num(cy);
  j.Key("cr"), j.Num(cr);
  j.Key("he"), j.Num(he);
  j.Key("ka"), j.Num(ka);
  j.Key("sa"), j.Num(sa);
  j.Key("da"), j.Num(da);
}

void Rec(Json& j, const TJwwEntSldC& e) {
  j.Open('{');
  CircularSolid(j, e.att, e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
  j.Key("fl"), j.Int(e.fl);
  j.Close('}');
}

void Rec(Json& j, const TJwwEntSldD& e) {
  j.Open('{');
  CircularSolid(j, e.att, e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
  j.Key("ri"), j.Num(e.ri);
  j.Close('}');
}

// The first `count` elements of an entity array (never past its end).
template <class T>
void Array(Json& j, const char* key, const JwwArray<T>& v, int count) {
  j.Key(key);
  j.Open('[');
  // The count is brought to zero or more before it becomes unsigned; a -1 converted directly would
  // turn huge and select the whole array. With 8 elements, a count of 3 writes 3, 20 writes 8 and
  // -1 writes none.
  const std::size_t n = std::min<std::size_t>(v.size(), count > 0 ? count : 0);
  for (std::size_t i = 0; i < n; ++i) Rec(j, v[i]);
  j.Close(']');
}

}  // namespace

// Counts are printed as stored while the arrays are clipped to what exists: an EntN of 5 over
// three records gives 5 and three pairs.
std::string DumpJson(const TJGdata& g) {
  Json j;
  j.Open('{');

  // header values
  j.Key("MojiCode"), j.Bool(g.MojiCode);
  j.Key("Jikukaku"), j.Num(g.Jikukaku);
  j.Key("ZumenFile"), j.Str(g.ZumenFile);
  j.Key("LGrpScale"), j.Open('[');
  for (double v : g.LGrpScale) j.Num(v);
  j.Close(']');
  j.Key("ZumenXsize"), j.Num(g.ZumenXsize);
  j.Key("ZumenYsize"), j.Num(g.ZumenYsize);
  j.Key("Mojisyu"), j.Open('[');
  // Element 0 is left out, so the first entry in the JSON is Mojisyu[1].
  for (int k = 1; k <= 10; ++k) {
    const TJwwMojisyu& m = g.Mojisyu[k];
    j.Open('[');
    j.Num(m.w), j.Num(m.h), j.Num(m.d), j.Int(m.c);
    j.Close(']');
  }
  j.Close(']');
  j.Key("RGB"), j.Open('[');
  // Counted from 1 as well: position 0 of the JSON array holds RGB[1].
  for (int k = 1; k <= 356; ++k) j.Int(g.RGB[k]);
  j.Close(']');
  j.Key("Zusun"), j.Bool(g.Zusun);
  j.Key("AreaX1"), j.Num(g.AreaX1);
  j.Key("AreaY1"), j.Num(g.AreaY1);
  j.Key("AreaX2"), j.Num(g.AreaX2);
  j.Key("AreaY2"), j.Num(g.AreaY2);

  // the host's current attributes
  j.Key("CurLGrp"), j.Int(g.CurLGrp);
  j.Key("CurLay"), j.Int(g.CurLay);
  j.Key("CurCol"), j.Int(g.CurCol);
  j.Key("CurLtp"), j.Int(g.CurLtp);
  j.Key("CurWid"), j.Int(g.CurWid);
  j.Key("CurMjs"), j.Int(g.CurMjs);
  j.Key("CurMjsW"), j.Num(g.CurMjsW);
  j.Key("CurMjsH"), j.Num(g.CurMjsH);
  j.Key("CurMjsD"), j.Num(g.CurMjsD);
  j.Key("CurMjsC"), j.Int(g.CurMjsC);
  j.Key("CurFont"), j.Str(g.CurFont);

  // points, flags and tables
  j.Key("IPoints"), j.Open('[');
  // Writes the whole table, whatever IPointN says, each point as the array flg, x, y, sta.
  for (const TJwwIndPoint& p : g.IPoints) {
    j.Open('[');
    j.Bool(p.flg), j.Num(p.x), j.Num(p.y), j.Int(p.sta);
    j.Close(']');
  }
  j.Close(']');
  j.Key("IPointN"), j.Int(g.IPointN);
  j.Key("WidF"), j.Bool(g.WidF);
  j.Key("LGrpStat"), j.Open('[');
  for (int v : g.LGrpStat) j.Int(v);
  j.Close(']');
  j.Key("LGrpName"), j.Open('[');
  for (const auto& s : g.LGrpName) j.Str(s);
  j.Close(']');
  j.Key("LayStat"), j.Open('[');
  for (int v : g.LayStat) j.Int(v);
  j.Close(']');
  j.Key("LayName"), j.Open('[');
  for (const auto& s : g.LayName) j.Str(s);
  j.Close(']');

  // attribute state
  j.Key("w_FlgLGrp"), j.Bool(g.w_FlgLGrp);
  j.Key("w_FlgLay"), j.Bool(g.w_FlgLay);
  j.Key("w_FlgCol"), j.Bool(g.w_FlgCol);
  j.Key("w_FlgLtp"), j.Bool(g.w_FlgLtp);
  j.Key("w_FlgWid"), j.Bool(g.w_FlgWid);
  j.Key("w_FlgMjs"), j.Bool(g.w_FlgMjs);
  j.Key("w_FlgMbs"), j.Bool(g.w_FlgMbs);
  j.Key("w_FlgFont"), j.Bool(g.w_FlgFont);
  j.Key("w_FlgPCol"), j.Bool(g.w_FlgPCol);
  j.Key("w_FlgSCol"), j.Bool(g.w_FlgSCol);
  j.Key("w_IPNo"), j.Int(g.w_IPNo);
  j.Key("w_LGrp"), j.Int(g.w_LGrp);
  j.Key("w_Lay"), j.Int(g.w_Lay);
  j.Key("w_Col"), j.Int(g.w_Col);
  j.Key("w_Ltp"), j.Int(g.w_Ltp);
  j.Key("w_Wid"), j.Int(g.w_Wid);
  j.Key("w_Mjs"), j.Int(g.w_Mjs);
  j.Key("w_MjsW"), j.Num(g.w_MjsW);
  j.Key("w_MjsH"), j.Num(g.w_MjsH);
  j.Key("w_MjsD"), j.Num(g.w_MjsD);
  j.Key("w_MjsC"), j.Int(g.w_MjsC);
  j.Key("w_Mbs"), j.Int(g.w_Mbs);
  j.Key("w_Font"), j.Str(g.w_Font);
  j.Key("w_Attr"), j.Int(g.w_Attr);
  j.Key("w_CrvNo"), j.Int(g.w_CrvNo);
  j.Key("w_CrvFl"), j.Bool(g.w_CrvFl);
  j.Key("w_DimFl"), j.Bool(g.w_DimFl);
  j.Key("w_PtCol"), j.Int(g.w_PtCol);
  j.Key("w_SlCol"), j.Int(g.w_SlCol);

  // the store
  j.Key("EntN"), j.Int(g.EntN);
  j.Key("EntNo"), j.Open('[');
  {
    const std::size_t n = std::min<std::size_t>(g.EntNo.size(), g.EntN > 0 ? g.EntN : 0);
    for (std::size_t i = 0; i < n; ++i) {
      j.Open('[');
      j.Int(g.EntNo[i].yn), j.Int(g.EntNo[i].no);
      j.Close(']');
    }
  }
  j.Close(']');
  j.Key("EntSunLine"), Rec(j, g.EntSunLine);
  // Each kind supplies its key and two member pointers, one to the array and one to its count. A
  // kind added there needs a Rec overload here, or this line does not compile.
  jww::ForEachKind([&](const auto& k) { Array(j, k.name, g.*k.array, g.*k.count); });

  // the output
  j.Key("t_MemN"), j.Int(g.t_MemN);
  j.Key("t_Mem"), j.Open('[');
  {
    const std::size_t n = std::min<std::size_t>(g.t_Mem.size(), g.t_MemN > 0 ? g.t_MemN : 0);
    for (std::size_t i = 0; i < n; ++i) j.Str(g.t_Mem[i]);
  }
  j.Close(']');
  j.Key("t_PLineN"), j.Int(g.t_PLineN);
  j.Key("t_PLine"), j.Open('[');
  {
    const std::size_t n = std::min<std::size_t>(g.t_PLine.size(), g.t_PLineN > 0 ? g.t_PLineN : 0);
    for (std::size_t i = 0; i < n; ++i) {
      const TJwwPLine& p = g.t_PLine[i];
      j.Open('[');
      // A segment is a bare array in the order x1, y1, x2, y2, so its meaning lies in the position
      // alone.
      j.Num(p.x1), j.Num(p.y1), j.Num(p.x2), j.Num(p.y2);
      j.Close(']');
    }
  }
  j.Close(']');
  j.Key("aCol"), j.Int(g.aCol);
  j.Key("aSCol"), j.Int(g.aSCol);

  j.Close('}');
  return j.out;
}
