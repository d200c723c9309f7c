// JwwGaibu: the exchange object between the host CAD application and this
// program. It holds what the host wrote into the exchange file (header
// values, layer tables, current attributes, indicated points, entity store)
// and the command lines to be written back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LargeMemory.h"

// The entity arrays: a large file fills them with millions of elements.
template <class T>
using JwwArray = std::vector<T, plat::LargeAllocator<T>>;

// One point the user indicated in the host ("hp" line).
struct TJwwIndPoint {
  bool flg = false;
  double x = 0.0;
  double y = 0.0;
  int sta = 0;  // suffix of the "hp" word: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// One entry of the order table.
struct TJwwEntNo {
  int yn = 0;  // entity kind code 1..15
  int no = 0;  // index into the array of that kind
};

// The seven attributes every stored entity carries.
struct TJwwEntAttr {
  int IPNo = 0;  // "hhp" number announced just before the entity
  int LGrp = 0;
  int Lay = 0;
  int Col = 0;
  int Ltp = 0;
  int Wid = 0;
  int Attr = 0;  // "z1".."z5" bits 1, 2, 4, 8, 16
};

struct TJwwEntLine {  // bare coordinate line
  TJwwEntAttr att;
  int CrvNo = 0;  // "pl" group number, 0 outside a group
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntCircle {  // "ci" with 3 values
  TJwwEntAttr att;
  double cx = 0.0, cy = 0.0, cr = 0.0;
};

struct TJwwEntArc {  // "ci" with 7 values
  TJwwEntAttr att;
  double cx = 0.0, cy = 0.0, cr = 0.0;
  double sa = 0.0, ea = 0.0;  // degrees
  double he = 0.0;            // flattening, 1 = circular
  double ka = 0.0;            // tilt, degrees
};

struct TJwwEntText {  // "ch", "cv", "cs", ... "c2"
  TJwwEntAttr att;
  int no = 0;  // text kind 0..9 by the line word
  int cc = 0;  // text code 0..8 from "cc"
  int cn = 0;  // text-size number from "cn"
  double mw = 0.0, mh = 0.0, md = 0.0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  std::u16string fo;  // font
  std::u16string st;  // the text
};

struct TJwwEntPnt {  // "pt" with 2 values
  TJwwEntAttr att;
  double px = 0.0, py = 0.0;
};

struct TJwwEntMark {  // "pt" with 5 values
  TJwwEntAttr att;
  double px = 0.0, py = 0.0, bai = 0.0, ang = 0.0;
  int cod = 0;
};

struct TJwwEntDim {  // "msg", a bare line, "cs"
  TJwwEntAttr att;
  TJwwEntLine lin;
  TJwwEntText txt;
};

struct TJwwEntBlk {  // "BL"
  TJwwEntAttr att;
  double px = 0.0, py = 0.0;
  std::u16string nam;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0, x4 = 0.0, y4 = 0.0;
};

struct TJwwEntSldC {  // "sc" and "se"
  TJwwEntAttr att;
  int Color = 0;
  double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
  int fl = 0;
};

struct TJwwEntSldD {  // "so" and "sg"
  TJwwEntAttr att;
  int Color = 0;
  double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
  double ri = 0.0;
};

// One segment of the pending polyline.
struct TJwwPLine {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// One of the host's ten numbered text sizes ("hcw", "hch", "hcd", "hcc").
struct TJwwMojisyu {
  double w = 3.0;  // character width
  double h = 3.0;  // character height
  double d = 0.0;  // third size value
  int c = 2;       // colour number
};

// Entity kind codes of the order table.
enum : int {
  kEntLine = 1,
  kEntCirc = 2,
  kEntArc = 3,
  kEntText = 4,
  kEntPnt = 5,
  kEntMark = 6,
  kEntDim = 7,
  kEntBlk = 8,
  kEntSld2 = 9,
  kEntSld3 = 10,
  kEntSld4 = 11,
  kEntSldC = 12,
  kEntSldE = 13,
  kEntSldO = 14,
  kEntSldG = 15,
};

class TJGdata {
 public:
  TJGdata();           // Create
  virtual ~TJGdata();  // Destroy
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // --- lifecycle, bookkeeping, load and save
  void DataInit();
  void DataFree();
  void SetEntNo(int a_yn, int a_no);
  void SetEntAttr(TJwwEntAttr& at) const;
  static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
  static int GetColorDisp(int col);
  bool OpenTempFile(const std::u16string& fn);
  // What OpenTempFile does with the file's bytes: the encoding by its
  // byte-order mark, then every line into the store.
  void LoadFromBytes(std::string_view bytes);
  bool SaveTempFile(const std::u16string& fn);

  // --- output buffer and attribute commands
  void S_Init();
  void SendMem(std::u16string_view s);
  void StopJwwGaibu();
  void S_Comment(std::u16string_view s);
  void S_Area();
  void S_LGrp(int lgrp);
  void S_Lay(int lay);
  void S_Col(int col, int mode);
  void S_Ltp(int ltp, int mode);
  void S_Wid(int wid);
  void S_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
  void S_Mbs(int mbs);
  void S_Font(const std::u16string& fnt);
  void S_PCol(int col, int mode);
  void S_SCol(int col);
  void S_SColRGB(int r, int g, int b);
  void S_Attr(int att);
  void S_Attr(bool a1, bool a2, bool a3, bool a4, bool a5);
  void S_Attr(int a1, int a2, int a3, int a4, int a5);

  // --- line and polyline commands
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_PLine();
  void S_PLineReset();

  // --- point, mark, circle, arc, text and dimension commands
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int no, double x1, double y1, double x2, double y2, std::u16string_view m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);

  // --- solid-fill commands
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // --- store re-emission
  void S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
  void S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);

  // --- store building: attribute setters
  void A_LGrp(int lgrp);
  void A_Lay(int lay);
  void A_Col(int col, int mode);
  void A_Ltp(int ltp, int mode);
  void A_Wid(int wid);
  void A_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
  void A_Mbs(int mbs);
  void A_Font(const std::u16string& fnt);
  void A_PCol(int col, int mode);
  void A_SCol(int col);
  void A_SColRGB(int r, int g, int b);
  void A_Attr(int att);

  // --- store building: adders (current attributes, then explicit ones)
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Text(int ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const std::u16string& m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);

  void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(const TJwwEntAttr& at, double ax, double ay);
  void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int acod);
  void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
  void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
             double ah, double aka);
  void A_Text(const TJwwEntAttr& at, int ano, double ax1, double ay1, double ax2, double ay2,
              const std::u16string& am);
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, const std::u16string& m);
  void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int acod);
  void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int acod);
  void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);

  // ------------------------------------------------------------------
  // Fields. The w_ values are the attribute state shared by the reader and
  // the store builders (attributes of the next entity) and the writer
  // (attributes last sent). Callers outside read them and also write them:
  // the script driver's `set` puts the object into a given state.

  // attribute state
  bool w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid, w_FlgMjs, w_FlgMbs, w_FlgFont, w_FlgPCol,
      w_FlgSCol;
  int w_IPNo;
  int w_LGrp;
  int w_Lay;
  int w_Col;
  int w_Ltp;
  int w_Wid;
  int w_Mjs;
  double w_MjsW, w_MjsH, w_MjsD;
  int w_MjsC;
  int w_Mbs;
  std::u16string w_Font;
  int w_Attr;
  int w_CrvNo;
  bool w_CrvFl;
  bool w_DimFl;
  int w_PtCol;
  int w_SlCol;

  // header values
  bool MojiCode;
  double Jikukaku;
  std::u16string ZumenFile;
  std::array<double, 16> LGrpScale;
  double ZumenXsize, ZumenYsize;
  std::array<TJwwMojisyu, 11> Mojisyu;  // entries 1..10; 0 unused
  std::array<int, 357> RGB{};           // slots 1..356; 0 unused; DataInit keeps it
  bool Zusun;
  double AreaX1, AreaY1, AreaX2, AreaY2;

  // the host's current attributes
  int CurLGrp, CurLay;
  int CurCol, CurLtp;
  int CurWid;
  int CurMjs;
  double CurMjsW, CurMjsH, CurMjsD;
  int CurMjsC;
  std::u16string CurFont;

  // points, flags and tables
  std::vector<TJwwIndPoint> IPoints;  // slots 0..99
  int IPointN;
  bool WidF;
  std::vector<int> LGrpStat;
  std::vector<std::u16string> LGrpName;
  std::vector<int> LayStat;  // group * 16 + layer
  std::vector<std::u16string> LayName;

  // entity store; each array's size is its capacity (steps of 1000)
  int EntN;
  JwwArray<TJwwEntNo> EntNo;
  int EntLineN;
  JwwArray<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  // pending dimension line
  int EntCircN;
  JwwArray<TJwwEntCircle> EntCirc;
  int EntArcN;
  JwwArray<TJwwEntArc> EntArc;
  int EntTextN;
  JwwArray<TJwwEntText> EntText;
  int EntPntN;
  JwwArray<TJwwEntPnt> EntPnt;
  int EntMarkN;
  JwwArray<TJwwEntMark> EntMark;
  int EntDimN;
  JwwArray<TJwwEntDim> EntDim;
  int EntBlkN;
  JwwArray<TJwwEntBlk> EntBlk;
  int EntSld2N;
  JwwArray<TJwwEntSld2> EntSld2;
  int EntSld3N;
  JwwArray<TJwwEntSld3> EntSld3;
  int EntSld4N;
  JwwArray<TJwwEntSld4> EntSld4;
  int EntSldCN;
  JwwArray<TJwwEntSldC> EntSldC;
  int EntSldEN;
  JwwArray<TJwwEntSldC> EntSldE;
  int EntSldON;
  JwwArray<TJwwEntSldD> EntSldO;
  int EntSldGN;
  JwwArray<TJwwEntSldD> EntSldG;

  // output
  int t_MemN;
  std::vector<std::u16string> t_Mem;
  int t_PLineN;
  std::vector<TJwwPLine> t_PLine;
  int aCol, aSCol;

 private:
  friend struct TJGdataAccess;  // tests and fuzzers reach the private steps

  void ParseTempLine(std::u16string_view line);
  // The common bare line read from its undecoded ASCII bytes, which its
  // break and at least 15 more bytes follow; false (nothing read) for any
  // line ParseTempLine must read.
  bool ParsePlainBareLine(std::string_view bytes);
  int GetColNo(int col) const;
  int GetLtpNo(int ltp) const;
};
