// The video device and the presenter's life: creation, surfaces, errors,
// restoration after surface loss, destruction; checked on the log's bytes.
#include <algorithm>
#include <memory>

#include "Picture.h"
#include "SysUtils.h"
#include "UDDErrors.h"
#include "UHashTable.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"
#include "VideoTestSupport.h"

using namespace videotest;

namespace {

// The log after a successful creation. Tests compare the whole file with it, so an extra line
// would fail them too.
const std::vector<std::string> kCreated = {"VideoDX [CREATE]", "UVideoDXWin [CREATE]", kEquals};

// Gives each test a window and a way to create the video. Tests hold the video themselves, so they
// decide when its destruction is logged.
class VideoDXTest : public EngineTest {
 protected:
  // Hands the creation result to the caller, for tests that expect a failure. The other overload
  // demands DD_OK.
  std::unique_ptr<TVideoDXWin> MakeVideo(HRESULT& result) {
    return std::make_unique<TVideoDXWin>(&Log, &Window, 8, 6, 10, 20, result);
  }
  std::unique_ptr<TVideoDXWin> MakeVideo() {
    HRESULT result = DDERR_GENERIC;
    // The failing start value shows that the constructor really reported success.
    auto video = MakeVideo(result);
    EXPECT_EQ(result, DD_OK);
    return video;
  }

  // Its origin and size agree with the 8, 6, 10, 20 passed to the video.
  TFakeWindow Window{{10, 20}, 8, 6};
};

TEST_F(VideoDXTest, CreationAndDestructionLogEveryStep) {
  auto video = MakeVideo();
  EXPECT_EQ(LogFile(), LogBytes(kCreated));
  EXPECT_TRUE(video->Primary);
  ASSERT_NE(video->GetBackBuffer(), nullptr);
  EXPECT_EQ(video->GetBackBuffer()->Pixels().Width, 8);
  EXPECT_EQ(video->GetBackBuffer()->Pixels().Height, 6);
  EXPECT_EQ(video->OriginX, 10);
  EXPECT_EQ(video->OriginY, 20);

  // Destruction runs backwards: the back buffer goes first, then the window part logs its end,
  // then the primary and the device.
  video.reset();
  std::vector<std::string> expected = kCreated;
  Append(expected, {kEquals, "      VideoDX Back buffer = NIL", kEquals, "UVideoDXWin [DESTROY]",
                    "      VideoDX Primary display = NIL", "VideoDX [DESTROY]"});
  EXPECT_EQ(LogFile(), LogBytes(expected));
  // Deleting the log closes it, so the file is read in its final state. The pointer is cleared
  // because a second delete of the same log would be undefined, while deleting null does nothing.
  delete Log;
  Log = nullptr;
  EXPECT_EQ(ReadFileBytes("LOG.txt"), LogBytes(expected)) << "the log's last write";
}

// Creation that fails returns its code and leaves an object that can still be asked and destroyed.
// The log shows how far it came: only the device's first line, with no line for the window part.
TEST_F(VideoDXTest, FailedCreationStopsAtTheFailingStep) {
  struct Case {
    const char* what;
    // A plain function pointer suffices, since the lambdas below capture nothing.
    void (*inject)();
    HRESULT expected;
  };
  const Case cases[] = {
      {"DirectDrawCreateEx", [] { TDDrawDisplay::Instance().FailNextCreate(DDERR_NODIRECTDRAWHW); },
       DDERR_NODIRECTDRAWHW},
      {"primary surface", [] { TDDrawDisplay::Instance().FailNextCreateSurfaces(1); },
       DDERR_OUTOFMEMORY},
  };
  for (const Case& c : cases) {
    // The file is compared as a whole, so lines of the previous case must not remain.
    delete Log;  // each case starts a log of its own
    Log = new TLog("LOG.txt", true);
    c.inject();
    // Starts as success here, so the expected failure must have been written by the constructor.
    HRESULT result = DD_OK;
    auto video = MakeVideo(result);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(video->OriginX, 10) << c.what << ": the origin is set even so";
    EXPECT_EQ(video->GetBackBuffer(), nullptr) << c.what;
    EXPECT_EQ(LogFile(), LogBytes({"VideoDX [CREATE]"})) << c.what;
    // Neither the back buffer nor the primary exists, so destruction logs no NIL line for them.
    video.reset();
    EXPECT_EQ(LogFile(),
              LogBytes({"VideoDX [CREATE]", kEquals, "UVideoDXWin [DESTROY]", "VideoDX [DESTROY]"}))
        << c.what;
    // Counts what the display still holds, which proves that a creation stopped halfway releases
    // what it had made.
    EXPECT_EQ(TDDrawDisplay::Instance().LiveObjectCount(), 0) << c.what;
  }
}

TEST_F(VideoDXTest, AddSurfaceLogsCreationAndDrawsThePicture) {
  auto video = MakeVideo();
  // Remembers the log's length, so that LinesFrom returns only what the steps under test add.
  const std::size_t start = Log->Lines.size();
  const TPicture picture(PatternImage(4, 3, 1));
  // The caller owns the surface AddSurface returns, while the video's table only finds it by name.
  std::unique_ptr<TSurfaceDX> withPicture(video->AddSurface("Frog.jpg", 4, 3, &picture));
  ASSERT_TRUE(withPicture);
  EXPECT_EQ(withPicture->Surface->Pixels().Pixels, picture.Image().Pixels);
  EXPECT_EQ(withPicture->Name, "Frog.jpg");
  EXPECT_EQ(withPicture->Width, 4);
  EXPECT_EQ(withPicture->Height, 3);

  // A null picture gives a surface without pixels loaded: no "has picture" line and a color key of
  // 0.
  std::unique_ptr<TSurfaceDX> bare(video->AddSurface("Cat.jpg", 5, 2, nullptr));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->ColorKey, 0u);
  EXPECT_EQ(video->Surfaces.Find("Frog.jpg", withPicture.get()), withPicture.get());
  EXPECT_EQ(video->Surfaces.Find("Cat.jpg", bare.get()), bare.get());

  EXPECT_EQ(LinesFrom(start), (std::vector<std::string>{
                                  "      VideoDX try create surface = Frog.jpg [4,3]",
                                  "Surface \"Frog.jpg\" [CREATE]",
                                  "      Surface \"Frog.jpg\" has picture",
                                  "      VideoDX try create surface = Cat.jpg [5,2]",
                                  "Surface \"Cat.jpg\" [CREATE]",
                              }));
  const std::size_t beforeDelete = Log->Lines.size();
  // Only the surface goes; the video lives on, and the log gets two lines.
  withPicture.reset();
  EXPECT_EQ(LinesFrom(beforeDelete), (std::vector<std::string>{"      Surface try to delete = Frog.jpg",
                                                               "Surface \"Frog.jpg\" [DESTROY]"}));
}

TEST_F(VideoDXTest, RefusedSurfaceIsLoggedAndNotRegistered) {
  auto video = MakeVideo();
  const std::size_t start = Log->Lines.size();
  // Refuses the next surface only. It is set after the video exists, or it would hit the primary
  // instead.
  TDDrawDisplay::Instance().FailNextCreateSurfaces(1);
  const TPicture picture(PatternImage(2, 2, 1));
  EXPECT_EQ(video->AddSurface("Frog.jpg", 2, 2, &picture), nullptr);
  // The line naming the surface comes first, then the error block with the reason.
  std::vector<std::string> expected = {"    VideoDX add surface \"Frog.jpg\" FAILED!"};
  Append(expected, {kErrorTop, "TVideoDXWin", kOutOfMemoryText, kErrorBottom});
  EXPECT_EQ(LinesFrom(start), expected);
  // The count covers all buckets, because a refused surface must not leave an entry that a later
  // restore would visit.
  int registered = 0;
  video->Surfaces.ForEach([&](const THashTable::TBucket& bucket) { registered += bucket.size(); });
  EXPECT_EQ(registered, 0);
}

TEST_F(VideoDXTest, WithoutDirectDrawSurfacesAreRefusedAndDrawingDoesNothing) {
  // Creation of the device itself fails, so the object has nothing to make surfaces from.
  TDDrawDisplay::Instance().FailNextCreate(DDERR_GENERIC);
  HRESULT result = DD_OK;
  auto video = MakeVideo(result);
  ASSERT_EQ(result, DDERR_GENERIC);
  const std::size_t start = Log->Lines.size();
  EXPECT_EQ(video->AddSurface("Frog.jpg", 2, 2, nullptr), nullptr);
  const std::string invalidObject = DDResultDescription(DDERR_INVALIDOBJECT);
  std::vector<std::string> expected = {"    VideoDX add surface \"Frog.jpg\" FAILED!"};
  Append(expected, {kErrorTop, "TVideoDXWin", invalidObject, kErrorBottom});
  EXPECT_EQ(LinesFrom(start), expected);

  // These calls answer with a code and do not raise, so a frame loop can run on a video that never
  // started.
  EXPECT_EQ(video->SetSize(8, 6), DDERR_INVALIDOBJECT);
  EXPECT_EQ(video->Flip(), DDERR_INVALIDOBJECT);
  EXPECT_EQ(video->RestoreAll(), DDERR_INVALIDOBJECT);
  // The window counts its changes, and 0 proves that nothing was drawn to it.
  EXPECT_EQ(Window.Changes, 0);
}

TEST_F(VideoDXTest, ErrorBlockDescribesTheCode) {
  auto video = MakeVideo();
  struct Case {
    HRESULT code;
    const char* text;
  };
  // Texts that must be exact, and a code outside the table.
  const Case cases[] = {
      {DD_OK, "The request completed successfully."},
      {DDERR_GENERIC, "Generic failure."},
      {DDERR_UNSUPPORTED, "Action not supported."},
      {DDERR_INVALIDPARAMS, "One or more of the parameters passed to the function are incorrect."},
      {DDERR_OUTOFMEMORY, kOutOfMemoryText.c_str()},
      {DDERR_OUTOFVIDEOMEMORY, kOutOfMemoryText.c_str()},
      {DDERR_INVALIDRECT, "Rectangle provided was invalid."},
      {DDERR_SURFACELOST, kSurfaceLostText.c_str()},
      {DDERR_WASSTILLDRAWING, kStillDrawingText.c_str()},
      {MAKE_DDHRESULT(12345), "Unrecognized Error"},
      {static_cast<HRESULT>(0x80000000u), "Unrecognized Error"},
  };
  // Both out-of-memory codes share one text, and a code outside the table falls back to
  // "Unrecognized Error" instead of failing.
  for (const Case& c : cases) {
    const std::size_t start = Log->Lines.size();
    video->LogError(c.code);
    EXPECT_EQ(LinesFrom(start), ErrorBlock(c.text)) << c.code;
  }
}

TEST_F(VideoDXTest, DescriptionTableHasOneTextPerPublishedCode) {
  const HRESULT published[] = {
      DD_OK, DDERR_UNSUPPORTED, DDERR_GENERIC, DDERR_NOTINITIALIZED, DDERR_OUTOFMEMORY,
      DDERR_INVALIDPARAMS, DDERR_ALREADYINITIALIZED, DDERR_CANNOTATTACHSURFACE,
      DDERR_CANNOTDETACHSURFACE, DDERR_CURRENTLYNOTAVAIL, DDERR_EXCEPTION, DDERR_HEIGHTALIGN,
      DDERR_INCOMPATIBLEPRIMARY, DDERR_INVALIDCAPS, DDERR_INVALIDCLIPLIST, DDERR_INVALIDMODE,
      DDERR_INVALIDOBJECT, DDERR_INVALIDPIXELFORMAT, DDERR_INVALIDRECT, DDERR_LOCKEDSURFACES,
      DDERR_NO3D, DDERR_NOALPHAHW, DDERR_NOCLIPLIST, DDERR_NOCOLORCONVHW,
      DDERR_NOCOOPERATIVELEVELSET, DDERR_NOCOLORKEY, DDERR_NOCOLORKEYHW, DDERR_NOEXCLUSIVEMODE,
      DDERR_NOFLIPHW, DDERR_NOGDI, DDERR_NOMIRRORHW, DDERR_NOTFOUND, DDERR_NOOVERLAYHW,
      DDERR_OVERLAPPINGRECTS, DDERR_NORASTEROPHW, DDERR_NOROTATIONHW, DDERR_NOSTRETCHHW,
      DDERR_NOT4BITCOLOR, DDERR_NOT4BITCOLORINDEX, DDERR_NOT8BITCOLOR, DDERR_NOTEXTUREHW,
      DDERR_NOVSYNCHW, DDERR_NOZBUFFERHW, DDERR_NOZOVERLAYHW, DDERR_OUTOFCAPS,
      DDERR_OUTOFVIDEOMEMORY, DDERR_OVERLAYCANTCLIP, DDERR_OVERLAYCOLORKEYONLYONEACTIVE,
      DDERR_PALETTEBUSY, DDERR_COLORKEYNOTSET, DDERR_SURFACEALREADYATTACHED,
      DDERR_SURFACEALREADYDEPENDENT, DDERR_SURFACEBUSY, DDERR_SURFACEISOBSCURED,
      DDERR_SURFACELOST, DDERR_SURFACENOTATTACHED, DDERR_TOOBIGHEIGHT, DDERR_TOOBIGSIZE,
      DDERR_TOOBIGWIDTH, DDERR_UNSUPPORTEDFORMAT, DDERR_UNSUPPORTEDMASK, DDERR_INVALIDSTREAM,
      DDERR_VERTICALBLANKINPROGRESS, DDERR_WASSTILLDRAWING, DDERR_XALIGN,
      DDERR_INVALIDDIRECTDRAWGUID, DDERR_DIRECTDRAWALREADYCREATED, DDERR_NODIRECTDRAWHW,
      DDERR_PRIMARYSURFACEALREADYEXISTS, DDERR_NOEMULATION, DDERR_REGIONTOOSMALL,
      DDERR_CLIPPERISUSINGHWND, DDERR_NOCLIPPERATTACHED, DDERR_NOHWND, DDERR_HWNDSUBCLASSED,
      DDERR_HWNDALREADYSET, DDERR_NOPALETTEATTACHED, DDERR_NOPALETTEHW, DDERR_BLTFASTCANTCLIP,
      DDERR_NOBLTHW, DDERR_NODDROPSHW, DDERR_OVERLAYNOTVISIBLE, DDERR_NOOVERLAYDEST,
      DDERR_INVALIDPOSITION, DDERR_NOTAOVERLAYSURFACE, DDERR_EXCLUSIVEMODEALREADYSET,
      DDERR_NOTFLIPPABLE, DDERR_CANTDUPLICATE, DDERR_NOTLOCKED, DDERR_CANTCREATEDC, DDERR_NODC,
      DDERR_WRONGMODE, DDERR_IMPLICITLYCREATED, DDERR_NOTPALETTIZED, DDERR_UNSUPPORTEDMODE,
      DDERR_NOMIPMAPHW, DDERR_INVALIDSURFACETYPE, DDERR_NOOPTIMIZEHW, DDERR_NOTLOADED,
      DDERR_NOFOCUSWINDOW, DDERR_DCALREADYCREATED, DDERR_NONONLOCALVIDMEM, DDERR_CANTPAGELOCK,
      DDERR_CANTPAGEUNLOCK, DDERR_NOTPAGELOCKED, DDERR_MOREDATA, DDERR_EXPIRED,
      DDERR_VIDEONOTACTIVE, DDERR_DEVICEDOESNTOWNSURFACE};
  // Guards the list itself: a code dropped from it would weaken the two checks that follow.
  EXPECT_EQ(std::size(published), 109u);
  // Together with the row count this pins the table: 109 codes are all found, and 109 rows leave
  // no room for a duplicate or an extra. A new code needs a row in the table, an entry here and
  // both numbers raised.
  for (HRESULT code : published) EXPECT_NE(DDResultDescription(code), "Unrecognized Error") << code;
  EXPECT_EQ(DDResultDescriptionCount(), 109) << "one row per code, no other rows";
}

TEST_F(VideoDXTest, ReleaseBackBufferLogsOnce) {
  auto video = MakeVideo();
  const std::size_t start = Log->Lines.size();
  video->ReleaseBackBuffer();
  // The second call finds no buffer and must log nothing, so releasing twice is allowed.
  video->ReleaseBackBuffer();
  EXPECT_EQ(LinesFrom(start), (std::vector<std::string>{kEquals, "      VideoDX Back buffer = NIL"}));
}

// Surfaces from picture files and from a bundle, registered in an order that
// differs from the buckets' order.
class RestoreTest : public VideoDXTest {
 protected:
  // Writes the picture files first and leaves them in place, because a restore reads them again
  // from disk by the surface's name.
  void SetUp() override {
    VideoDXTest::SetUp();
    WriteFileBytes("abc.bmp", BmpBytes(PatternImage(3, 2, 1)));
    // Same bytes in another order: the same bucket as "abc.bmp", after it.
    WriteFileBytes("bac.bmp", BmpBytes(PatternImage(2, 3, 6)));
    // JPEG loses detail even at quality 100, so the tests compare with the pixels first loaded and
    // not with the pattern.
    WriteFileBytes("Frog.jpg", EncodeJpeg(PatternImage(4, 4, 2), 100));
    WriteBundle("Kid.VKT", {PatternImage(2, 3, 3), PatternImage(3, 3, 4)});
    Video = MakeVideo();
    for (const char* file : {"abc.bmp", "bac.bmp", "Frog.jpg"}) {
      TPicture picture;
      picture.LoadFromFile(file);
      // The name given to the surface is the file's name, which is how Restore finds the picture.
      Owned.emplace_back(Video->AddSurface(file, picture.Width(), picture.Height(), &picture));
    }
    std::vector<TSurfaceDX*> frames;
    Video->LoadBundle("Kid.VKT", frames);
    // Ownership passes from the plain pointers to Owned; frames is then just dropped.
    for (TSurfaceDX* frame : frames) Owned.emplace_back(frame);
    // Copies the pixels before anything is lost. Original[i] belongs to Owned[i], so both lists
    // must keep the order of registration.
    for (auto& surface : Owned) Original.push_back(surface->Surface->Pixels());
  }
  void TearDown() override {
    // The surfaces must go before the video whose table they are registered in.
    Owned.clear();
    Video.reset();
    VideoDXTest::TearDown();
  }

  // The surfaces in the order a restore visits them: bucket by bucket, each
  // bucket in the order of registration.
  std::vector<TSurfaceDX*> BucketOrder() const {
    std::vector<TSurfaceDX*> order;
    for (auto& surface : Owned) order.push_back(surface.get());
    // The size must match that of the video's own table, since the number of buckets decides the
    // order.
    THashTable table(10);
    // The sort must be stable: abc.bmp and bac.bmp hash alike, and only stability keeps them in
    // the order of registration.
    std::stable_sort(order.begin(), order.end(), [&](TSurfaceDX* a, TSurfaceDX* b) {
      return table.Hash(a->Name) < table.Hash(b->Name);
    });
    return order;
  }
  static std::string RestoreLine(const TSurfaceDX& surface) {
    // A name starting with 0xCA is a bundle picture, with its offset in the next two bytes. The
    // casts matter where char is signed: the bytes F2 34 give 242 + 256 x 52 = 13554, while an
    // uncast F2 would count as -14. Only offsets below 65536 come out right, which the small
    // Kid.VKT keeps to.
    if (surface.Name[0] == '\xCA')
      return "    Surface \"" + surface.Name.substr(3) + "\" restore STREAM bitmap #" +
             IntToStr(static_cast<std::uint8_t>(surface.Name[1]) +
                      256 * static_cast<std::uint8_t>(surface.Name[2]));
    return "    Surface \"" + surface.Name + "\" restore bitmap";
  }

  std::unique_ptr<TVideoDXWin> Video;
  std::vector<std::unique_ptr<TSurfaceDX>> Owned;
  std::vector<TPixelImage> Original;
};

TEST_F(RestoreTest, LostPrimaryDuringFlipRestoresEverySurfaceInBucketOrder) {
  // Three files and two bundle pictures; a refused or missing one would shift the indexes below.
  ASSERT_EQ(Owned.size(), 5u);
  const std::vector<TSurfaceDX*> order = BucketOrder();
  // If both orders began alike, the test could pass without showing that the buckets decide.
  ASSERT_NE(order.front(), Owned.front().get()) << "the fixture must show the bucket order";

  TDDrawDisplay::Instance().LoseAllSurfaces();
  // Gives Flip a back buffer for the next frame after the loss.
  ASSERT_EQ(Video->SetSize(8, 6), DD_OK);
  const std::size_t start = Log->Lines.size();
  // Flip meets the lost primary, logs the error, restores everything and still returns DD_OK.
  EXPECT_EQ(Video->Flip(), DD_OK);
  EXPECT_EQ(Window.Changes, 0) << "the frame after a restore is not copied";

  // One error block and one opening line, then three lines for each surface in bucket order.
  std::vector<std::string> expected = ErrorBlock(kSurfaceLostText);
  expected.push_back("    VideoDX preare to restore all");
  for (TSurfaceDX* surface : order)
    Append(expected, {"    VideoDX restoring surface", RestoreLine(*surface),
                      "      Surface \"" + surface->Name + "\" has picture"});
  EXPECT_EQ(LinesFrom(start), expected);
  // The file must hold the same bytes as the lines kept in memory, raw name bytes included.
  EXPECT_EQ(LogFile(), LogBytes(Log->Lines));
  // Being no longer lost is not enough: the memory comes back without its picture, so the pixels
  // are compared as well.
  for (std::size_t i = 0; i < Owned.size(); ++i) {
    EXPECT_EQ(Owned[i]->Surface->IsLost(), DD_OK) << i;
    EXPECT_EQ(Owned[i]->Surface->Pixels().Pixels, Original[i].Pixels) << "picture " << i << " redrawn";
  }
  // With nothing lost any more, the next frame reaches the window.
  EXPECT_EQ(Video->Flip(), DD_OK);
  EXPECT_EQ(Window.Changes, 1);
}

TEST_F(RestoreTest, PrimaryThatCannotBeRestoredTouchesNoSurface) {
  // The primary refuses to come back, so Flip returns that code. The log stops after the error
  // block, without the line that opens a restore of all surfaces.
  TDDrawDisplay::Instance().SetPrimaryRestoreResult(DDERR_WRONGMODE);
  TDDrawDisplay::Instance().LoseAllSurfaces();
  ASSERT_EQ(Video->SetSize(8, 6), DD_OK);
  const std::size_t start = Log->Lines.size();
  EXPECT_EQ(Video->Flip(), DDERR_WRONGMODE);
  EXPECT_EQ(LinesFrom(start), ErrorBlock(kSurfaceLostText));
  // The others stay lost, which leaves them for a later attempt.
  for (auto& surface : Owned) EXPECT_EQ(surface->Surface->IsLost(), DDERR_SURFACELOST);
}

TEST_F(RestoreTest, LostSurfaceMetByDrawRestoresAllAndGivesUpTheCopy) {
  TDDrawDisplay::Instance().LoseAllSurfaces();
  ASSERT_EQ(Video->SetSize(8, 6), DD_OK);  // the next frame's back buffer
  const std::size_t start = Log->Lines.size();
  // Both rectangles are 3 x 2, so the sizes agree and the copy fails only because the source is
  // lost. Draw restores everything, returns DD_OK and does not try the copy again.
  EXPECT_EQ(Video->Draw({1, 1, 4, 3}, Owned[0].get(), {0, 0, 3, 2}), DD_OK);
  const std::vector<std::string> lines = LinesFrom(start);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "(Rectangle Invalid) => VideoDXWin->Draw D= [1,1][4,3] S= [0,0][3,2]");
  EXPECT_EQ(lines[1], "    VideoDX preare to restore all");
  // 48 is 8 x 6, the whole back buffer, still black.
  EXPECT_EQ(Video->GetBackBuffer()->Pixels().Pixels, std::vector<std::uint32_t>(48, 0u))
      << "the copy itself is given up";
}

TEST_F(RestoreTest, MissingPictureFileStillRestoresTheOthersThenRaises) {
  // Removed after loading, so only the restore notices that the file is gone.
  std::filesystem::remove("abc.bmp");
  TDDrawDisplay::Instance().LoseAllSurfaces();
  ASSERT_EQ(Video->SetSize(8, 6), DD_OK);
  try {
    // The error is held back until the other surfaces are done, and then it leaves Flip.
    Video->Flip();
    ADD_FAILURE() << "the open error must reach the caller";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file abc.bmp");
  }
  // Every other surface has its picture back, the next one in its bucket too.
  ASSERT_EQ(THashTable(10).Hash("abc.bmp"), THashTable(10).Hash(Owned[1]->Name));
  // Starts at 1, since surface 0 is abc.bmp and cannot get its picture back.
  for (std::size_t i = 1; i < Owned.size(); ++i)
    EXPECT_EQ(Owned[i]->Surface->Pixels().Pixels, Original[i].Pixels) << i;
  EXPECT_EQ(Owned[0]->Surface->IsLost(), DD_OK) << "back, black, and not lost again";
  // Surface 0 no longer counts as lost, so the missing file is not asked for again and raises no
  // second error.
  EXPECT_EQ(Video->Flip(), DD_OK) << "the next frame carries on";
}

TEST_F(VideoDXTest, FailedGetDCLeavesNoPictureLineAndKeepsTheKey) {
  auto video = MakeVideo();
  std::unique_ptr<TSurfaceDX> surface(video->AddSurface("Frog.jpg", 2, 2, nullptr));
  ASSERT_TRUE(surface);
  // A value of its own, so that an overwritten key would show.
  surface->ColorKey = 0x123456;
  HDC held = nullptr;
  // Holding the surface's device context makes the one LoadPicture asks for fail with
  // DDERR_DCALREADYCREATED.
  ASSERT_EQ(surface->Surface->GetDC(&held), DD_OK);
  const std::size_t start = Log->Lines.size();
  const TPicture picture(PatternImage(2, 2, 1));
  EXPECT_EQ(surface->LoadPicture(picture, clBlack), DDERR_DCALREADYCREATED);
  // The line and the key belong to a picture that was really drawn, so a failed load must change
  // neither.
  EXPECT_TRUE(LinesFrom(start).empty());
  EXPECT_EQ(surface->ColorKey, 0x123456u);
  // Given back while the surface still exists; the smart pointer destroys it at the end of the
  // test.
  surface->Surface->ReleaseDC(held);
}

TEST_F(VideoDXTest, RestoreRedrawsAPictureFileAtItsOwnSize) {
  // The file must exist under the surface's name, because the surface is made without a picture
  // and Restore has only the name to go by.
  WriteFileBytes("Cat.bmp", BmpBytes(PatternImage(2, 2, 5)));
  auto video = MakeVideo();
  // Made larger than its picture, as the quiz does.
  std::unique_ptr<TSurfaceDX> surface(video->AddSurface("Cat.bmp", 3, 3, nullptr));
  ASSERT_TRUE(surface);
  surface->Surface->Pixels().At(2, 2) = 0x777777;  // not from the picture: gone after a restore
  const std::size_t start = Log->Lines.size();
  // Called directly on memory that was never lost, which shows what the redraw itself touches.
  EXPECT_EQ(surface->Restore(), DD_OK);
  EXPECT_EQ(LinesFrom(start), (std::vector<std::string>{"    Surface \"Cat.bmp\" restore bitmap",
                                                        "      Surface \"Cat.bmp\" has picture"}));
  const TPixelImage picture = PatternImage(2, 2, 5);
  const TPixelImage& pixels = surface->Surface->Pixels();
  // Pixel 1,1 is the last corner of the 2 x 2 picture. Drawn at its own size it keeps its color
  // and place; stretched to 3 x 3 it could not be relied on to match.
  EXPECT_EQ(pixels.At(1, 1), picture.At(1, 1));
  // Pixel 2,2 lies outside the picture, so the redraw passes it by and the mark stays.
  EXPECT_EQ(pixels.At(2, 2), 0x777777u) << "restore on memory that was not lost keeps the rest";
  EXPECT_EQ(surface->ColorKey, clBlack);
}

}  // namespace
