#include "datwriters/talk_writer.h"

#include "datwriters/dat_writers.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace datwriters {

std::string TalkRecordBytes(const TTalkRecord& record) {
  std::string bytes(kTalkDat.RecordSize, '\0');
  TByteWriter w(bytes);
  w.PutU16At(0, record.Id);
  const std::string text = record.Text.substr(0, 254);
  w.PutU8At(2, static_cast<uint8_t>(text.size()));
  bytes.replace(3, text.size(), text);
  return bytes;
}

std::string MakeTalkDat(const std::vector<TTalkRecord>& records, std::optional<uint32_t> version) {
  std::vector<std::string> bytes;
  for (const TTalkRecord& record : records) bytes.push_back(TalkRecordBytes(record));
  return MakeDatFile(kTalkDat, bytes, version);
}

std::vector<TTalkRecord> SampleTalks() {
  return {
      {1, "歡迎來到克蘭村。"_b5},
      {2, "要去哪裡呢?"_b5},
      {3, "你得到了#P 50 /#P個金幣。"_b5},
      {4, "要領取能力點數嗎?"_b5},
      {5, "讓我說一個這個村子的故事吧。"_b5},
      {6, "聽起來真有意思!"_b5},
      {7, "村長在找人幫忙送信。"_b5},
      {8, "願意幫村長送信嗎?"_b5},
      {9, "信送到了,謝謝你!"_b5},
      {10, "遺跡裡的守衛又出現了。"_b5},
      {11, "要挑戰遺跡的守衛嗎?"_b5},
      // The game keeper's line, its question and the question's list lines.
      {39, "歡迎來到遊樂場!"_b5},
      {40, "想玩哪一種遊戲?"_b5},
      {41, "夾娃娃機"_b5},
      {42, "拳擊機"_b5},
      {43, "拼拼樂"_b5},
      {44, "翻翻樂"_b5},
      {45, "戳戳樂"_b5},
      // The keeper's list lines of the games the client decides alone.
      {60, "打地鼠"_b5},
      {61, "南瓜大戰"_b5},
      {62, "幸運接接樂"_b5},
      {63, "丟丟樂"_b5},
      // The machine hall's list lines.
      {72, "轉蛋機"_b5},
      {73, "轉蛋機2代"_b5},
      {74, "吃角子老虎"_b5},
      {75, "爆擊石拉霸機"_b5},
      {76, "轉轉樂"_b5},
      // The tables' keeper's line, its question and the question's list lines.
      {80, "賭桌開張囉!"_b5},
      {81, "想上哪一張賭桌?"_b5},
      {82, "自摸棋"_b5},
      {83, "樂透彩"_b5},
      {88, "賭大小"_b5},
      {89, "擲骰子"_b5},
      // The lines of the gobang keeper, the quiz host and the area host.
      {84, "來下一盤五子棋吧!"_b5},
      {85, "機智問答要開始囉!"_b5},
      {86, "站到答案的位置上吧!"_b5},
      // The machine hall's question.
      {87, "想玩哪一台機器?"_b5},
      // The ranking herald's lines.
      {108, "排行榜公佈囉!看看你排第幾名吧!"_b5},
      {109, "跨伺服器的比賽排名也出爐了!"_b5},
      // The castle warehouse keeper's line: the castle's holder in the "#G/#G" span.
      {110, "本城現由#G/#G佔領，城池倉庫為你開放。"_b5},
  };
}

}  // namespace datwriters
