#pragma once
// The main screen: the score table over a background picture. It owns the
// roster, the song list and the music and effect channels for the whole run,
// opens the name entry the first time it is shown and the game window on Enter.
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "Classes.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "MPlayer.h"
#include "PlaySettings.h"
#include "StdCtrls.h"
#include "UKidList.h"
#include "UMathGalHost.h"
#include "URecordWriter.h"

class TMainF;
class TClassSending;

// The quiz's way to the main screen: the song list, the two channels and the
// roster, passed on to the main screen's own operations.
class TMainQuizHost final : public TMathGalHost {
 public:
  explicit TMainQuizHost(TMainF& main) : Main(main) {}
  std::string SongName(std::uint8_t i) const override;
  void PlayMusic(const std::string& file) override;
  void PlaySound(const std::string& file) override;
  void StopMusic() override;
  TKidList& Roster() override;
  // Each scored answer reaches the disk at once, and joins the answer record.
  void AnswerScored(const TScoredAnswer& answer) override;
  std::uint64_t TickCount() override;
  std::unique_ptr<TPracticeScheduler> PracticeFor(std::int32_t range) override;

 private:
  TMainF& Main;
};

class TMainF : public TForm {
 public:
  TMainF();
  ~TMainF() override;

  TImage Image1{this};
  TListBox ListBox1{this};
  // "Mode latihan", shown while practice mode is on, so that an adult sees it.
  TLabel PracticeLabel{this};
  TMediaPlayer MediaPlayer1;  // the music channel
  TMediaPlayer MediaPlayer2;  // the effect channel

  // All players and the current one; created by FormCreate, freed by FormClose.
  std::unique_ptr<TKidList> Roster;
  // The lines of "SongList.txt"; created by FormCreate, freed by FormClose.
  std::unique_ptr<TStringList> Songs;
  // What an adult chose for this device; set once the window is created.
  TPlaySettings Settings;
  // Set once the name entry has been shown.
  bool LoginDone = false;
  // Set once a failed save has been reported.
  bool SaveFailureReported = false;

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormKeyDown(std::uint16_t& key, TShiftState shift);
  void FormClose(TCloseAction& action);
  void ListBox1DrawItem(int index, const TRect& rect);
  void MediaPlayer2Notify(TMediaPlayer* sender);

  // Saves the roster to "KIDKB.DAT". On failure the error box, then a Yes/No
  // box asks whether to quit without saving, No by default. True when the
  // program may end: saved, or quitting anyway.
  bool SaveRoster();
  // Saves the roster to "KIDKB.DAT" as SaveRoster does, asking nothing and
  // raising nothing: while the game goes on (each scored answer, each new
  // player) and when the program may vanish; only when the roster has changed
  // since it was read or last saved. The first failure of the run is
  // reported by an error box at the next turn of the message loop (never from
  // inside the save, which may run where no box can be shown); later ones
  // only leave the roster in memory until the next save.
  void SaveRosterNow();
  // Says, before the name entry, that the roster file read at the start was
  // damaged or unreadable and under which name it was kept (or that it could
  // not be kept), and where the journal of an interrupted save was kept when
  // it was not used.
  void ReportKeptRoster();
  // A failure during play that must not stop it (the scores' save, the
  // answer record), said once a run: the first sets reported and shows an
  // error box at the next turn of the message loop; later ones say nothing.
  void ReportOnce(const std::exception& error, bool& reported);

  // The music and effect channels.
  // Line i of the song list; the list-index error beyond its end.
  std::string SongName(std::uint8_t i) const;
  void PlayMusic(const std::string& file);
  // The effect channel plays nothing in this edition.
  void PlaySound(const std::string& file);
  void StopMusic();
  void StopSound();

  // The answer record of the play folder, "RIWAYAT.CSV", and whether a failure
  // to write it has been reported in this run.
  TRecordWriter Record;
  bool RecordFailureReported = false;
  // Appends a scored answer of the current player to the record, asking
  // nothing and raising nothing: the first failure of the run is reported by
  // an error box at the next turn of the message loop, later ones not at all.
  void RecordAnswer(const TScoredAnswer& answer);
  // Held while the record is written to (appended here, rewritten by the
  // class folder's forget list on the sender's thread); declared before the
  // sender, whose last round may still take it when it is freed.
  std::mutex RecordLock;
  // The record's copy in the class folder of the settings (none: not sent),
  // made at the first answer of the run; freeing it sends what is still due.
  std::unique_ptr<TClassSending> ClassSending;
  bool ClassFolderFailureSaid = false;
  void SendToClassFolder();
  // F2: writes the report "LAPORAN.HTML" into the play folder, the page of
  // the player selected in the table (else the current player) first, and
  // opens it in the desktop's browser. Raises Exception on failure.
  void OpenReport();

  // Practice mode (Settings.Practice) for a visit of the current player to a
  // door of this range: a scheduler that has observed the player's answers in
  // the record files it reads. None while practice mode is off or for the
  // ranges it leaves to the original draw. A record that cannot be read is
  // said once a run; practice then starts from this visit's answers.
  std::unique_ptr<TPracticeScheduler> PracticeFor(std::int32_t range);
  bool PracticeFailureReported = false;

  // What the game window hands to its quiz.
  TMainQuizHost QuizHost{*this};
};

extern TMainF* MainF;
