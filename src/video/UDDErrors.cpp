/*
 * Finds an English sentence for a DirectDraw result code in one constant table.
 * DDResultDescription goes through the rows from the top and copies the text of the first whose
 * code matches, or gives a fixed text when it runs out of rows. DDResultDescriptionCount takes its
 * number from the same array, so a row added to or removed from the table changes both answers
 * together and no separate count has to be kept. The table is only read, so no call has to come
 * before another, and neither function calls DirectDraw: a code is looked up as a plain number,
 * whatever state the device is in.
 */
#include "UDDErrors.h"

#include <iterator>

namespace {

// One row of the table. The rows are filled by position, code first and text second, so the order
// of the two fields has to match the braces below. A row does not hold the symbolic name of its
// code, and the text alone does not always tell which code it came from: DDERR_OUTOFMEMORY and
// DDERR_OUTOFVIDEOMEMORY are different codes with the same sentence. Code that has to act on a
// particular failure must therefore compare the HRESULT and not the description.
struct TResultText {
  // The whole 32-bit value, with its severity and facility bits, and not just the code number in
  // the low half. DDERR_SURFACELOST, for example, is 0x887601C2: the failure bit, facility 0x876
  // and code 0x1C2, which is 450. Looking up 450 by itself would not find that row. Some
  // DirectDraw names stand for general COM codes, such as DDERR_GENERIC for E_FAIL and
  // DDERR_INVALIDPARAMS for E_INVALIDARG, so those values find a text here whichever interface
  // returned them.
  HRESULT Code;
  // Points to a string literal, which lives as long as the program, so the row owns nothing and
  // nothing is freed. It must not be null, because DDResultDescription builds a std::string from
  // it. Long sentences are split into adjacent literals that the language joins with nothing
  // between them, so each piece that continues has to carry its own space: in the row of
  // DDERR_NOALPHAHW, "present or " ends with one, and without it the text would read
  // "oravailable".
  const char* Text;
};

// One row per result code of DirectDraw 7.
const TResultText kResultTexts[] = {
    {DD_OK, "The request completed successfully."},
    {DDERR_UNSUPPORTED, "Action not supported."},
    {DDERR_GENERIC, "Generic failure."},
    {DDERR_NOTINITIALIZED,
     "A method of a DirectDraw object was called before the object was initialized."},
    {DDERR_OUTOFMEMORY, "DirectDraw does not have enough memory to perform the operation."},
    {DDERR_INVALIDPARAMS, "One or more of the parameters passed to the function are incorrect."},
    {DDERR_ALREADYINITIALIZED, "This object is already initialized."},
    {DDERR_CANNOTATTACHSURFACE, "This surface can not be attached to the requested surface."},
    {DDERR_CANNOTDETACHSURFACE, "This surface can not be detached from the requested surface."},
    {DDERR_CURRENTLYNOTAVAIL, "Support is currently not available."},
    {DDERR_EXCEPTION, "An exception was encountered while performing the requested operation."},
    {DDERR_HEIGHTALIGN, "Height of rectangle provided is not a multiple of the required alignment."},
    {DDERR_INCOMPATIBLEPRIMARY,
     "Unable to match the primary surface creation request with the existing primary surface."},
    {DDERR_INVALIDCAPS, "One or more of the capability bits passed to the callback are incorrect."},
    {DDERR_INVALIDCLIPLIST, "DirectDraw does not support the provided clip list."},
    {DDERR_INVALIDMODE, "DirectDraw does not support the requested mode."},
    {DDERR_INVALIDOBJECT, "DirectDraw received a pointer that was an invalid DirectDraw object."},
    {DDERR_INVALIDPIXELFORMAT, "The pixel format was invalid as requested."},
    {DDERR_INVALIDRECT, "Rectangle provided was invalid."},
    {DDERR_LOCKEDSURFACES, "Operation could not be carried out because one or more surfaces are locked."},
    {DDERR_NO3D, "There is no 3D present."},
    {DDERR_NOALPHAHW,
     "Operation could not be carried out because there is no alpha acceleration hardware present or "
     "available."},
    {DDERR_NOCLIPLIST, "No clip list available."},
    {DDERR_NOCOLORCONVHW,
     "Operation could not be carried out because there is no color conversion hardware present or "
     "available."},
    {DDERR_NOCOOPERATIVELEVELSET,
     "Create function called without DirectDraw object method SetCooperativeLevel being called."},
    {DDERR_NOCOLORKEY, "Surface doesn't currently have a color key."},
    {DDERR_NOCOLORKEYHW,
     "Operation could not be carried out because there is no hardware support of the destination "
     "color key."},
    {DDERR_NOEXCLUSIVEMODE,
     "The operation requires the application to have exclusive mode, but it does not."},
    {DDERR_NOFLIPHW, "Flipping visible surfaces is not supported."},
    {DDERR_NOGDI, "There is no GDI present."},
    {DDERR_NOMIRRORHW,
     "Operation could not be carried out because there is no hardware present or available for "
     "mirroring."},
    {DDERR_NOTFOUND, "Requested item was not found."},
    {DDERR_NOOVERLAYHW,
     "Operation could not be carried out because there is no overlay hardware present or available."},
    {DDERR_OVERLAPPINGRECTS,
     "Operation could not be carried out because the source and destination rectangles are on the "
     "same surface and overlap each other."},
    {DDERR_NORASTEROPHW,
     "Operation could not be carried out because there is no appropriate raster op hardware present "
     "or available."},
    {DDERR_NOROTATIONHW,
     "Operation could not be carried out because there is no rotation hardware present or available."},
    {DDERR_NOSTRETCHHW,
     "Operation could not be carried out because there is no hardware support for stretching."},
    {DDERR_NOT4BITCOLOR,
     "The surface is not using a 4 bit color palette and the requested operation requires one."},
    {DDERR_NOT4BITCOLORINDEX,
     "The surface is not using a 4 bit color index palette and the requested operation requires one."},
    {DDERR_NOT8BITCOLOR,
     "The surface is not using an 8 bit color palette and the requested operation requires one."},
    {DDERR_NOTEXTUREHW,
     "Operation could not be carried out because there is no texture mapping hardware present or "
     "available."},
    {DDERR_NOVSYNCHW,
     "Operation could not be carried out because there is no hardware support for vertical blank "
     "synchronized operations."},
    {DDERR_NOZBUFFERHW,
     "Operation could not be carried out because there is no hardware support for a z-buffer."},
    {DDERR_NOZOVERLAYHW,
     "Overlay surfaces could not be z layered based on their BltOrder because the hardware does not "
     "support z layering of overlays."},
    {DDERR_OUTOFCAPS, "The hardware needed for the requested operation has already been allocated."},
    {DDERR_OUTOFVIDEOMEMORY, "DirectDraw does not have enough memory to perform the operation."},
    {DDERR_OVERLAYCANTCLIP, "The hardware does not support clipped overlays."},
    {DDERR_OVERLAYCOLORKEYONLYONEACTIVE,
     "Can only have one color key active at one time for overlays."},
    {DDERR_PALETTEBUSY, "Access to this palette is being refused because it is locked by another thread."},
    {DDERR_COLORKEYNOTSET, "No source color key was set for this operation."},
    {DDERR_SURFACEALREADYATTACHED, "This surface is already attached to the surface it is being attached to."},
    {DDERR_SURFACEALREADYDEPENDENT,
     "This surface is already a dependency of the surface it is being made a dependency of."},
    {DDERR_SURFACEBUSY,
     "Access to this surface is being refused because the surface is locked by another thread."},
    {DDERR_SURFACEISOBSCURED, "Access to the surface is being refused because it is obscured."},
    {DDERR_SURFACELOST,
     "Access to this surface is being refused because the surface memory is gone. The "
     "DirectDrawSurface object representing this surface should have Restore called on it."},
    {DDERR_SURFACENOTATTACHED, "The requested surface is not attached."},
    {DDERR_TOOBIGHEIGHT, "Height requested by DirectDraw is too large."},
    {DDERR_TOOBIGSIZE, "Size requested by DirectDraw is too large, but the individual height and width are fine."},
    {DDERR_TOOBIGWIDTH, "Width requested by DirectDraw is too large."},
    {DDERR_UNSUPPORTEDFORMAT, "The pixel format requested is not supported by DirectDraw."},
    {DDERR_UNSUPPORTEDMASK, "The bitmask in the pixel format requested is not supported by DirectDraw."},
    {DDERR_INVALIDSTREAM, "The stream given contains invalid data."},
    {DDERR_VERTICALBLANKINPROGRESS, "A vertical blank is in progress."},
    {DDERR_WASSTILLDRAWING,
     "Informs DirectDraw that the previous Blt which is transfering information to or from this "
     "Surface is incomplete."},
    {DDERR_XALIGN, "The rectangle provided was not horizontally aligned on the required boundary."},
    {DDERR_INVALIDDIRECTDRAWGUID, "The GUID passed to DirectDrawCreate is not a valid DirectDraw driver identifier."},
    {DDERR_DIRECTDRAWALREADYCREATED, "A DirectDraw object representing this driver has already been created for this process."},
    {DDERR_NODIRECTDRAWHW, "A hardware only DirectDraw object creation was attempted but the driver did not support any hardware."},
    {DDERR_PRIMARYSURFACEALREADYEXISTS, "This process already has created a primary surface."},
    {DDERR_NOEMULATION, "Software emulation not available."},
    {DDERR_REGIONTOOSMALL, "The region passed to the clipper's GetClipList is too small."},
    {DDERR_CLIPPERISUSINGHWND,
     "An attempt was made to set a clip list for a clipper object that is already monitoring a window."},
    {DDERR_NOCLIPPERATTACHED, "No clipper object attached to the surface object."},
    {DDERR_NOHWND,
     "Clipper notification requires a window handle, or no window handle has been previously set as "
     "the cooperative level window handle."},
    {DDERR_HWNDSUBCLASSED,
     "DirectDraw cannot restore its state because the cooperative level window handle has been "
     "subclassed."},
    {DDERR_HWNDALREADYSET,
     "The cooperative level window handle has already been set. It cannot be reset while the process "
     "has surfaces or palettes created."},
    {DDERR_NOPALETTEATTACHED, "No palette object attached to this surface."},
    {DDERR_NOPALETTEHW, "No hardware support for 16 or 256 color palettes."},
    {DDERR_BLTFASTCANTCLIP,
     "A clipper object is attached to a source surface passed into a BltFast call."},
    {DDERR_NOBLTHW, "No blitter hardware present."},
    {DDERR_NODDROPSHW, "No DirectDraw raster operation hardware available."},
    {DDERR_OVERLAYNOTVISIBLE, "The position of a hidden overlay was asked for."},
    {DDERR_NOOVERLAYDEST,
     "The position of an overlay was asked for before a destination was set for it."},
    {DDERR_INVALIDPOSITION,
     "The position of the overlay on the destination is no longer legal for that destination."},
    {DDERR_NOTAOVERLAYSURFACE, "An overlay component was called for a surface that is not an overlay."},
    {DDERR_EXCLUSIVEMODEALREADYSET,
     "An attempt was made to set the cooperative level when it was already set to exclusive."},
    {DDERR_NOTFLIPPABLE, "An attempt has been made to flip a surface that is not flippable."},
    {DDERR_CANTDUPLICATE,
     "Can't duplicate primary and 3D surfaces, or surfaces that are implicitly created."},
    {DDERR_NOTLOCKED, "A surface that was not locked was asked to be unlocked."},
    {DDERR_CANTCREATEDC, "Windows can not create any more device contexts."},
    {DDERR_NODC, "No device context was ever created for this surface."},
    {DDERR_WRONGMODE,
     "This surface can not be restored because it was created in a different mode."},
    {DDERR_IMPLICITLYCREATED,
     "This surface can not be restored because it is an implicitly created surface."},
    {DDERR_NOTPALETTIZED, "The surface being used is not a palette-based surface."},
    {DDERR_UNSUPPORTEDMODE, "The display is currently in an unsupported mode."},
    {DDERR_NOMIPMAPHW,
     "Operation could not be carried out because there is no mip-map texture mapping hardware present "
     "or available."},
    {DDERR_INVALIDSURFACETYPE,
     "The requested action could not be performed because the surface was of the wrong type."},
    {DDERR_NOOPTIMIZEHW, "The device does not support optimized surfaces."},
    {DDERR_NOTLOADED, "The surface is an optimized surface, but has not yet been allocated any memory."},
    {DDERR_NOFOCUSWINDOW,
     "An attempt was made to create or set a device window without first setting the focus window."},
    {DDERR_DCALREADYCREATED,
     "A device context has already been returned for this surface. Only one can be retrieved per "
     "surface."},
    {DDERR_NONONLOCALVIDMEM,
     "An attempt was made to allocate non-local video memory from a device that does not support it."},
    {DDERR_CANTPAGELOCK, "The attempt to page lock a surface failed."},
    {DDERR_CANTPAGEUNLOCK, "The attempt to page unlock a surface failed."},
    {DDERR_NOTPAGELOCKED, "An attempt was made to page unlock a surface with no outstanding page locks."},
    {DDERR_MOREDATA, "There is more data available than the given buffer size could hold."},
    {DDERR_EXPIRED, "The data has expired and is therefore no longer valid."},
    {DDERR_VIDEONOTACTIVE, "The video port is not active."},
    {DDERR_DEVICEDOESNTOWNSURFACE,
     "Surfaces created by one DirectDraw device cannot be used directly by another DirectDraw device."},
};

}  // namespace

// The text is returned as a string of its own, so the caller may keep or change it without
// touching the table. Success is an ordinary row here: DD_OK matches at the first step and gives
// its own sentence, so a caller may pass a result without testing it for failure first.
std::string DDResultDescription(HRESULT code) {
  // A plain search from the top needs no order among the rows, so a new one can go anywhere. If a
  // code were listed twice, the upper row would win and the lower one would never be reached. An
  // unknown code costs a comparison with every row, which is little for a table of this size.
  for (const TResultText& row : kResultTexts)
    if (row.Code == code) return row.Text;
  // Reached when no row matches, for failures and successes alike: S_FALSE, value 1, is a success
  // code without a row and ends here too. The text does not contain the number, so a caller that
  // wants to tell unknown codes apart has to write the code out itself.
  return "Unrecognized Error";
}

// std::size takes the length from the array's type, so no row is read, and it would not compile if
// the table became a bare pointer. The count includes the DD_OK row, so it is not a number of
// errors, and it leaves out the fallback text, which is not a row.
int DDResultDescriptionCount() { return static_cast<int>(std::size(kResultTexts)); }
