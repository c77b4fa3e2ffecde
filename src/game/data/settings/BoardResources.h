/*
 * Holds the asset names the board is drawn with and hands them out by reference. JsonFields fills
 * the private strings and lists from the settings file, and the accessors then read them. Most
 * names have a plain accessor, while the capture effects and the normal and knight hint arrows are
 * reached only through methods that take the A/B test data. The class stores names only; it does
 * not load the assets or check that they exist.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Data {

class ABTestData;

// The board's object templates, square and marker images, piece skins and capture effects, named by their
// asset. Read from "settings/board_resources.json"; never saved. An empty name means "none".
class BoardResources {
public:
    // These accessors return references to the object's own strings, so a caller must not keep one
    // longer than the BoardResources object. Reading the file again would change the text behind a
    // reference already held.
    const std::string& moveTemplate() const { return m_moveTemplate; }
    const std::string& pieceTemplate() const { return m_pieceTemplate; }
    const std::string& handMark() const { return m_handMark; }
    const std::string& squareMark() const { return m_squareMark; }
    // The accessor names do not always match the member or JSON names: figureTemplate reads
    // m_figure_template here, and icon_square_check further down reads m_icon_check. Search for
    // the member when tracing a name from the file.
    const std::string& figureTemplate() const { return m_figure_template; }
    const std::string& hintPiece() const { return m_hint_piece; }
    const std::string& icon_square_lastMoveFrom() const { return m_icon_LastMoveFrom; }
    const std::string& icon_square_lastMoveTo() const { return m_icon_LastMoveTo; }
    const std::string& icon_square_check() const { return m_icon_check; }
    const std::string& icon_square_invalid() const { return m_icon_invalid; }
    const std::string& icon_square_selected() const { return m_icon_selected; }
    const std::string& icon_square_highlight() const { return m_icon_highlight; }
    const std::string& icon_square_selected_opponent() const { return m_icon_selected_opponent; }
    // Both skins' names are available at the same time. Nothing here looks at the player's chosen
    // skin, so the caller has to pick the accessor that fits it.
    const std::string& skin2DPieces() const { return m_skin2DPieces; }
    const std::string& skin3DPieces() const { return m_skin3DPieces; }
    const std::string& icon_move_normal() const { return m_icon_move_normal; }
    const std::string& icon_move_castle() const { return m_icon_move_castle; }
    const std::string& icon_move_opponent() const { return m_icon_move_opponent; }
    // In the figure icons, b and w stand before the piece name, as in b_pawn and w_pawn. There are
    // five pieces for each side and no king among them.
    const std::string& icon_figure_b_pawn() const { return m_icon_figure_b_pawn; }
    const std::string& icon_figure_b_knight() const { return m_icon_figure_b_knight; }
    const std::string& icon_figure_b_bishop() const { return m_icon_figure_b_bishop; }
    const std::string& icon_figure_b_rook() const { return m_icon_figure_b_rook; }
    const std::string& icon_figure_b_queen() const { return m_icon_figure_b_queen; }
    const std::string& icon_figure_w_pawn() const { return m_icon_figure_w_pawn; }
    const std::string& icon_figure_w_knight() const { return m_icon_figure_w_knight; }
    const std::string& icon_figure_w_bishop() const { return m_icon_figure_w_bishop; }
    const std::string& icon_figure_w_rook() const { return m_icon_figure_w_rook; }
    const std::string& icon_figure_w_queen() const { return m_icon_figure_w_queen; }
    // The whole list is returned, and choosing an entry is left to the caller. A list is empty
    // until it has been read, so check its size before indexing.
    const std::vector<std::string>& whiteSquares() const { return m_whiteSquares; }
    const std::vector<std::string>& blackSquares() const { return m_blackSuqares; }

    // The capture effect by the group of test EXPLODING_PIECES: B to F give variants b to f, anything else
    // (or no A/B data) none.
    const std::string& VFXCaptureTemplate_White(const ABTestData* abTests) const;
    // Uses the same test as the white method, so both sides get the same letter: in group C white
    // gets m_vfx_capture_c_White and black m_vfx_capture_c_Black. The result can be the empty
    // name, which callers must take as no effect.
    const std::string& VFXCaptureTemplate_Black(const ABTestData* abTests) const;
    // The hint arrow by the group of test UPDATE_HINT_ARROW: B gives variant b, C variant c, else the
    // default.
    const std::string& hintNormalTemplate(const ABTestData* abTests) const;
    // Follows the same group as hintNormalTemplate, so the two arrows change style together: group
    // B gives the b variant of both.
    const std::string& hintKnightTemplate(const ABTestData* abTests) const;

    // Lists each field once as a pair of JSON key and member. Self can be const or not, so the
    // same list can serve a visitor that reads the members and one that fills them. The visitor
    // must accept both strings and lists of strings. A new field needs a member below and a line
    // here; without the line it would keep its empty default and read as "none".
    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_moveTemplate", self.m_moveTemplate);
        visit("m_pieceTemplate", self.m_pieceTemplate);
        visit("m_handMark", self.m_handMark);
        visit("m_squareMark", self.m_squareMark);
        visit("m_figure_template", self.m_figure_template);
        visit("m_hint_piece", self.m_hint_piece);
        // The plain template is the fallback for groups other than B and C, so it needs a value
        // even while the test is running.
        visit("m_hint_normal_template", self.m_hint_normal_template);
        visit("m_hint_normal_template_b", self.m_hint_normal_template_b);
        visit("m_hint_normal_template_c", self.m_hint_normal_template_c);
        visit("m_hint_knight_template", self.m_hint_knight_template);
        visit("m_hint_knight_template_b", self.m_hint_knight_template_b);
        visit("m_hint_knight_template_c", self.m_hint_knight_template_c);
        // There is no key without a letter, because outside groups B to F no capture effect is
        // chosen.
        visit("m_vfx_capture_b_White", self.m_vfx_capture_b_White);
        visit("m_vfx_capture_c_White", self.m_vfx_capture_c_White);
        visit("m_vfx_capture_d_White", self.m_vfx_capture_d_White);
        visit("m_vfx_capture_e_White", self.m_vfx_capture_e_White);
        visit("m_vfx_capture_f_White", self.m_vfx_capture_f_White);
        visit("m_vfx_capture_b_Black", self.m_vfx_capture_b_Black);
        visit("m_vfx_capture_c_Black", self.m_vfx_capture_c_Black);
        visit("m_vfx_capture_d_Black", self.m_vfx_capture_d_Black);
        visit("m_vfx_capture_e_Black", self.m_vfx_capture_e_Black);
        visit("m_vfx_capture_f_Black", self.m_vfx_capture_f_Black);
        visit("m_whiteSquares", self.m_whiteSquares);
        // The key is spelled exactly like the member. It has to match the settings file, so
        // correcting the spelling here alone would leave the black squares unread.
        visit("m_blackSuqares", self.m_blackSuqares);
        visit("m_icon_LastMoveFrom", self.m_icon_LastMoveFrom);
        visit("m_icon_LastMoveTo", self.m_icon_LastMoveTo);
        visit("m_icon_check", self.m_icon_check);
        visit("m_icon_invalid", self.m_icon_invalid);
        visit("m_icon_selected", self.m_icon_selected);
        visit("m_icon_highlight", self.m_icon_highlight);
        visit("m_icon_selected_opponent", self.m_icon_selected_opponent);
        visit("m_skin2DPieces", self.m_skin2DPieces);
        visit("m_skin3DPieces", self.m_skin3DPieces);
        visit("m_icon_move_normal", self.m_icon_move_normal);
        visit("m_icon_move_castle", self.m_icon_move_castle);
        visit("m_icon_move_opponent", self.m_icon_move_opponent);
        visit("m_icon_figure_b_pawn", self.m_icon_figure_b_pawn);
        visit("m_icon_figure_b_knight", self.m_icon_figure_b_knight);
        visit("m_icon_figure_b_bishop", self.m_icon_figure_b_bishop);
        visit("m_icon_figure_b_rook", self.m_icon_figure_b_rook);
        visit("m_icon_figure_b_queen", self.m_icon_figure_b_queen);
        visit("m_icon_figure_w_pawn", self.m_icon_figure_w_pawn);
        visit("m_icon_figure_w_knight", self.m_icon_figure_w_knight);
        visit("m_icon_figure_w_bishop", self.m_icon_figure_w_bishop);
        visit("m_icon_figure_w_rook", self.m_icon_figure_w_rook);
        visit("m_icon_figure_w_queen", self.m_icon_figure_w_queen);
    }

private:
    // Strings start empty, so a name that is never filled in means "none" rather than being
    // undefined.
    std::string m_moveTemplate;
    std::string m_pieceTemplate;
    std::string m_handMark;
    std::string m_squareMark;
    std::string m_figure_template;
    std::string m_hint_piece;
    // The three normal arrows, and the three knight arrows after them, are passed to the selection
    // in the order default, b, c. All are strings, so a swapped argument would compile and show
    // the wrong arrow.
    std::string m_hint_normal_template;
    std::string m_hint_normal_template_b;
    std::string m_hint_normal_template_c;
    std::string m_hint_knight_template;
    std::string m_hint_knight_template_b;
    std::string m_hint_knight_template_c;
    // The capture names are chosen by position, b to f, in the arrays built in the .cpp. A further
    // variant needs a member, a line in JsonFields, a place in both arrays and a larger array
    // size.
    std::string m_vfx_capture_b_White;
    std::string m_vfx_capture_c_White;
    std::string m_vfx_capture_d_White;
    std::string m_vfx_capture_e_White;
    std::string m_vfx_capture_f_White;
    std::string m_vfx_capture_b_Black;
    std::string m_vfx_capture_c_Black;
    std::string m_vfx_capture_d_Black;
    std::string m_vfx_capture_e_Black;
    std::string m_vfx_capture_f_Black;
    // The only two lists; their lengths are independent, and nothing here requires them to match.
    std::vector<std::string> m_whiteSquares;
    std::vector<std::string> m_blackSuqares;
    std::string m_icon_LastMoveFrom;
    std::string m_icon_LastMoveTo;
    std::string m_icon_check;
    std::string m_icon_invalid;
    std::string m_icon_selected;
    std::string m_icon_highlight;
    std::string m_icon_selected_opponent;
    std::string m_skin2DPieces;
    std::string m_skin3DPieces;
    std::string m_icon_move_normal;
    std::string m_icon_move_castle;
    std::string m_icon_move_opponent;
    std::string m_icon_figure_b_pawn;
    std::string m_icon_figure_b_knight;
    std::string m_icon_figure_b_bishop;
    std::string m_icon_figure_b_rook;
    std::string m_icon_figure_b_queen;
    std::string m_icon_figure_w_pawn;
    std::string m_icon_figure_w_knight;
    std::string m_icon_figure_w_bishop;
    std::string m_icon_figure_w_rook;
    std::string m_icon_figure_w_queen;
};

} // namespace Torvane::Data
